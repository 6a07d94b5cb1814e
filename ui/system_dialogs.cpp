#include "system_dialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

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
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("QOB"), text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
