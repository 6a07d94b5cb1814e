// The real dialogs the user meets: the open-file dialog and the program's message box.
#include "synthetic_rom.h"
#include "system_dialogs.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

namespace {

// Runs look on the modal dialog as soon as it is up; look must close it.
template <typename Dialog> void whenUp(std::function<void(Dialog*)> look) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, look] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            look(dialog);
        }
    });
    timer->start();
}

} // namespace

class TestSystemDialogs : public QObject {
    Q_OBJECT

private slots:
    void messageBox();
    void openFileDialog();
    void openFileDialogCancel();
};

void TestSystemDialogs::messageBox() {
    SystemDialogs dialogs;
    QString title, text;
    QList<QAbstractButton*> buttons;
    QMessageBox::Icon icon = QMessageBox::Warning;
    QMessageBox::StandardButtons standard;
    bool modal = false;
    whenUp<QMessageBox>([&](QMessageBox* box) {
        title = box->windowTitle();
        text = box->text();
        buttons = box->buttons();
        standard = box->standardButtons();
        icon = box->icon();
        modal = box->isModal();
        box->button(QMessageBox::Ok)->click();
    });

    // Rich-text look-alikes in a message are shown as typed.
    dialogs.showMessage(nullptr, "The left endzone name has been changed to <B>.");

    QCOMPARE(title, QString("QOB"));
    QCOMPARE(text, QString("The left endzone name has been changed to <B>."));
    QCOMPARE(buttons.size(), 1);
    QCOMPARE(standard, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(icon, QMessageBox::NoIcon);
    QVERIFY(modal);
}

void TestSystemDialogs::openFileDialog() {
    synthetic::RomOnDisk rom;
    SystemDialogs dialogs;
    QString title;
    QStringList filters;
    QFileDialog::FileMode mode = QFileDialog::Directory;
    whenUp<QFileDialog>([&](QFileDialog* dialog) {
        title = dialog->windowTitle();
        filters = dialog->nameFilters();
        mode = dialog->fileMode();
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        QVERIFY(name);
        name->setText(rom.path());
        QTest::keyClick(name, Qt::Key_Return);
    });

    QCOMPARE(dialogs.openRomFileName(nullptr), rom.path());
    QCOMPARE(title, QString("Open Tecmo Super Bowl Rom"));
    QCOMPARE(filters, QStringList{"Nes File (*.nes)"});
    QCOMPARE(mode, QFileDialog::ExistingFile);

    // The next dialog opens in the folder of the last ROM.
    QString folder;
    whenUp<QFileDialog>([&](QFileDialog* dialog) {
        folder = dialog->directory().absolutePath();
        dialog->reject();
    });
    dialogs.openRomFileName(nullptr);
    QCOMPARE(folder, rom.dir());
}

void TestSystemDialogs::openFileDialogCancel() {
    SystemDialogs dialogs;
    whenUp<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    QCOMPARE(dialogs.openRomFileName(nullptr), QString());
}

QTEST_MAIN(TestSystemDialogs)
#include "test_system_dialogs.moc"
