#include "system_dialogs.h"

#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace {

// The program's message box. Qt places a box before its layout has given it its final size,
// so it is centred again once it has it: over its owner, or, with none, on the screen.
// Ctrl+C copies its title, text and button, as message boxes do on Windows.
class MessageBox : public QMessageBox {
public:
    MessageBox(const QString& text, QWidget* owner)
        : QMessageBox(QMessageBox::NoIcon, QStringLiteral("QOB"), text, QMessageBox::Ok, owner) {}

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        QRect area;
        if (const QWidget* owner = parentWidget())
            area = owner->window()->frameGeometry();
        else if (const QScreen* screen = this->screen())
            area = screen->availableGeometry();
        if (area.isEmpty())
            return;
        QRect frame = frameGeometry();
        frame.moveCenter(area.center());
        move(frame.topLeft());
    }

    void keyPressEvent(QKeyEvent* event) override {
        if (event->matches(QKeySequence::Copy)) {
            const QString line = QStringLiteral("---------------------------\n");
            QGuiApplication::clipboard()->setText(line + windowTitle() + u'\n' + line + text() +
                                                  u'\n' + line + button(Ok)->text().remove(u'&') +
                                                  u'\n' + line);
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
};

} // namespace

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
    MessageBox box(text, owner);
    box.setTextFormat(Qt::PlainText);
    // One plain OK button: some styles put a tick on it.
    box.button(QMessageBox::Ok)->setIcon(QIcon());
    box.exec();
}
