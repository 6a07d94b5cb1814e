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
// Ctrl+C copies its title, text and buttons, as message boxes do on Windows.
class MessageBox : public QMessageBox {
public:
    MessageBox(const QString& text, QWidget* owner, Icon icon = NoIcon,
               StandardButtons buttons = Ok)
        : QMessageBox(icon, QStringLiteral("QOB"), text, buttons, owner) {
        setTextFormat(Qt::PlainText);
        // Plain buttons: some styles put a tick or a cross on them.
        for (QAbstractButton* button : this->buttons())
            button->setIcon(QIcon());
    }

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
            QStringList names;
            for (const QAbstractButton* button : buttons())
                names << button->text().remove(u'&');
            QGuiApplication::clipboard()->setText(line + windowTitle() + u'\n' + line + text() +
                                                  u'\n' + line + names.join(QStringLiteral("   ")) +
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

namespace {

// A box is centred over its owner; an owner not on screen yet (the main window during its
// start-up) would put it where that window will be, so such a box goes to the middle of the
// screen, as one without an owner does.
QWidget* boxOwner(QWidget* parent) {
    return parent && parent->window()->isVisible() ? parent : nullptr;
}

} // namespace

void SystemDialogs::showMessage(QWidget* parent, const QString& text) {
    MessageBox box(text, boxOwner(parent));
    box.exec();
}

void SystemDialogs::showWarning(QWidget* parent, const QString& text) {
    MessageBox box(text, boxOwner(parent), QMessageBox::Warning);
    box.exec();
}

bool SystemDialogs::askYesNo(QWidget* parent, const QString& question) {
    MessageBox box(question, boxOwner(parent), QMessageBox::Question,
                   QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}
