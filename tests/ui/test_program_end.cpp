// File > Exit and the close box end the program at once, with no question asked.
#include "main_window_fixture.h"

#include <QAction>
#include <QTimer>
#include <QtTest>

class TestProgramEnd : public QObject {
    Q_OBJECT

private slots:
    void ends_data();
    void ends();
};

void TestProgramEnd::ends_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("File > Exit") << "exit";
    QTest::newRow("close box") << "close";
}

void TestProgramEnd::ends() {
    QFETCH(QString, how);
    MainWindowFixture window;
    Form1& form = window.form;

    // The zero-delay timer fires only once exec() below runs the event loop, so the window ends
    // the program from inside a running loop, just as it would for a user.
    QTimer::singleShot(0, &form, [&] {
        if (how == "exit")
            window.action("mnuExitItem")->trigger();
        else
            form.close();
    });
    bool timedOut = false;
    // Watchdog: if the window never quits, the loop is ended with code 1 after five seconds and
    // timedOut fails the test.
    QTimer::singleShot(5000, [&] {
        timedOut = true;
        QCoreApplication::exit(1);
    });

    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(!timedOut);
    QVERIFY(window.dialogs.messages.isEmpty());
}

QTEST_MAIN(TestProgramEnd)
#include "test_program_end.moc"
