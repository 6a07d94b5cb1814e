// The real dialogs the user meets: the open-file dialog and the program's message box, as a
// message, a warning and a Yes/No question.
#include "form1.h"
#include "synthetic_rom.h"
#include "system_dialogs.h"

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProxyStyle>
#include <QScopeGuard>
#include <QScreen>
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

class ButtonsWithIcons : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

} // namespace

class TestSystemDialogs : public QObject {
    Q_OBJECT

private slots:
    void messageBox_data();
    void messageBox();
    void startUpMessageCentred();
    void laterMessagesOverTheWindow();
    void openFileDialog();
    void openFileDialogCancel();
};

void TestSystemDialogs::messageBox_data() {
    QTest::addColumn<QString>("kind"); // message, warning or question
    QTest::addColumn<int>("press");    // the button clicked; NoButton for the Return key
    QTest::addColumn<int>("icon");     // what the box shows
    QTest::addColumn<int>("standard");
    QTest::addColumn<QString>("copiedButtons");
    QTest::addColumn<bool>("yes"); // the question's answer

    const int yesNo = QMessageBox::Yes | QMessageBox::No;
    QTest::newRow("message") << "message" << int(QMessageBox::Ok) << int(QMessageBox::NoIcon)
                             << int(QMessageBox::Ok) << "OK" << false;
    QTest::newRow("warning") << "warning" << int(QMessageBox::Ok) << int(QMessageBox::Warning)
                             << int(QMessageBox::Ok) << "OK" << false;
    QTest::newRow("question answered yes")
        << "question" << int(QMessageBox::Yes) << int(QMessageBox::Question) << yesNo << "Yes   No"
        << true;
    QTest::newRow("question answered no")
        << "question" << int(QMessageBox::No) << int(QMessageBox::Question) << yesNo << "Yes   No"
        << false;
    // Return takes No, the answer that changes nothing.
    QTest::newRow("question answered by Return")
        << "question" << int(QMessageBox::NoButton) << int(QMessageBox::Question) << yesNo
        << "Yes   No" << false;
}

void TestSystemDialogs::messageBox() {
    QFETCH(QString, kind);
    QFETCH(int, press);
    QFETCH(int, icon);
    QFETCH(int, standard);
    QFETCH(QString, copiedButtons);
    QFETCH(bool, yes);
    // A style that puts icons on dialog buttons, as some desktops' do.
    const QString plain = QApplication::style()->name();
    QApplication::setStyle(new ButtonsWithIcons(plain));
    const auto restore = qScopeGuard([&] { QApplication::setStyle(plain); });
    SystemDialogs dialogs;
    QString title, text;
    QMessageBox::Icon shownIcon = QMessageBox::Critical;
    QMessageBox::StandardButtons shownButtons;
    bool modal = false;
    bool buttonHasIcon = true;
    QString copied;
    whenUp<QMessageBox>([&](QMessageBox* box) {
        title = box->windowTitle();
        text = box->text();
        shownButtons = box->standardButtons();
        shownIcon = box->icon();
        modal = box->isModal();
        buttonHasIcon = false;
        for (const QAbstractButton* button : box->buttons())
            buttonHasIcon = buttonHasIcon || !button->icon().isNull();
        QApplication::clipboard()->clear();
        QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
        copied = QApplication::clipboard()->text();
        if (press == QMessageBox::NoButton)
            QTest::keyClick(box, Qt::Key_Return);
        else
            box->button(QMessageBox::StandardButton(press))->click();
    });

    // Rich-text look-alikes in a message are shown as typed.
    const QString shown = "The left endzone name has been changed to <B>.";
    bool answer = false;
    if (kind == "message")
        dialogs.showMessage(nullptr, shown);
    else if (kind == "warning")
        dialogs.showWarning(nullptr, shown);
    else
        answer = dialogs.askYesNo(nullptr, shown);

    QCOMPARE(title, QString("QOB"));
    QCOMPARE(text, shown);
    QCOMPARE(shownButtons, QMessageBox::StandardButtons(standard));
    QCOMPARE(int(shownIcon), icon);
    QVERIFY(modal);
    // Plain buttons: no tick from the style either.
    QVERIFY(!buttonHasIcon);
    // Ctrl+C copies the box as a Windows message box does.
    QCOMPARE(copied, "---------------------------\nQOB\n---------------------------\n" + shown +
                         "\n---------------------------\n" + copiedButtons +
                         "\n---------------------------\n");
    QCOMPARE(answer, yes);
}

void TestSystemDialogs::startUpMessageCentred() {
    // The main window asks for the ROM and gives its message before it is first shown.
    SystemDialogs dialogs;
    Form1 form(dialogs);
    QRect box;
    QRect screen;
    QString text;
    whenUp<QFileDialog>([&](QFileDialog* dialog) {
        whenUp<QMessageBox>([&](QMessageBox* message) {
            box = message->frameGeometry();
            screen = message->screen()->availableGeometry();
            text = message->text();
            message->button(QMessageBox::Ok)->click();
        });
        dialog->reject();
    });

    form.runStartUp();

    QCOMPARE(text, QString("You must first open a Tecmo Super Bowl rom."));
    QVERIFY(!form.isVisible());
    // In the middle of the screen, once the box has its final size, not in the corner where
    // the window has not appeared yet.
    const QPoint offCentre = box.center() - screen.center();
    QVERIFY2(std::abs(offCentre.x()) <= 4 && std::abs(offCentre.y()) <= 4,
             qPrintable(QString("%1,%2").arg(offCentre.x()).arg(offCentre.y())));
}

void TestSystemDialogs::laterMessagesOverTheWindow() {
    // Once the window is up, its messages sit over it.
    synthetic::RomOnDisk rom;
    SystemDialogs dialogs;
    Form1 form(dialogs);
    form.show();
    form.move(20, 30);
    QRect box;
    whenUp<QMessageBox>([&](QMessageBox* message) {
        box = message->frameGeometry();
        message->button(QMessageBox::Ok)->click();
    });
    form.findChild<QAction*>("mnuQOB")->trigger();
    QVERIFY2(form.frameGeometry().contains(box.center()),
             qPrintable(QString("%1,%2").arg(box.center().x()).arg(box.center().y())));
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
