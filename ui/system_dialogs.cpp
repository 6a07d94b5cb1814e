#include "system_dialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>

QString SystemDialogs::openRomFileName(QWidget* parent) {
    QFileDialog dialog(parent, QStringLiteral("Open Tecmo Super Bowl Rom"), m_lastFolder,
                       QStringLiteral("Nes File (*.nes)"));
    dialog.setObjectName(QStringLiteral("CommonDialog1"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    QString path = dialog.selectedFiles().constFirst();
    m_lastFolder = QFileInfo(path).absolutePath();
    return path;
}

void SystemDialogs::showMessage(QWidget* parent, const QString& text) {
    // A box is centred over its owner; an owner not on screen yet (the main window during its
    // start-up) would put it where that window will be, so such a box goes to the middle of
    // the screen, as one without an owner does.
    QWidget* owner = parent && parent->window()->isVisible() ? parent : nullptr;
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("QOB"), text, QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    // One plain OK button: some styles put a tick on it.
    box.button(QMessageBox::Ok)->setIcon(QIcon());
    box.exec();
}
