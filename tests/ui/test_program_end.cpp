// File > Exit and the close box end the program at once, with no question asked.
#include "fake_dialogs.h"
#include "form1.h"
#include "synthetic_rom.h"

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
    synthetic::RomOnDisk rom;
    FakeDialogs dialogs;
    dialogs.fileAnswers = {rom.path()};
    Form1 form(dialogs);
    form.runStartUp();
    form.show();

    QTimer::singleShot(0, &form, [&] {
        if (how == "exit")
            form.findChild<QAction*>("mnuExitItem")->trigger();
        else
            form.close();
    });
    bool timedOut = false;
    QTimer::singleShot(5000, [&] {
        timedOut = true;
        QCoreApplication::exit(1);
    });

    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(!timedOut);
    QVERIFY(dialogs.messages.isEmpty());
}

QTEST_MAIN(TestProgramEnd)
#include "test_program_end.moc"
