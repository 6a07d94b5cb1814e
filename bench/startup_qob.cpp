// QOB's own start-up, as ui/main.cpp runs it, up to the main window's first paint with a ROM
// accepted, for the benchmark to time. The open-file dialog answers the ROM path at once; the
// title window hands over as soon as it has been painted, as if the user pressed a key then.
//   bench_startup_qob ROM [--main-only]     (--main-only: no title window, the main window alone)
#include "application_setup.h"
#include "dialogs.h"
#include "first_paint.h"
#include "form1.h"
#include "frm_splash.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

namespace {

// Answers the open-file dialog with the ROM given on the command line; a message at start-up
// means the ROM was refused, which would make the figure meaningless.
class AnsweringDialogs : public Dialogs {
public:
    explicit AnsweringDialogs(QString rom) : m_rom(std::move(rom)) {}
    QString openRomFileName(QWidget*) override { return m_rom; }
    void showMessage(QWidget*, const QString& text) override {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        std::_Exit(2);
    }

private:
    QString m_rom;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s ROM [--main-only]\n", argv[0]);
        return 1;
    }
    const bool mainOnly = argc > 2 && std::strcmp(argv[2], "--main-only") == 0;

    // The same steps as ui/main.cpp, through the same function.
    QApplication app(argc, argv);
    setUpApplication();

    AnsweringDialogs dialogs(QString::fromLocal8Bit(argv[1]));
    FirstPaint mainPainted(QStringLiteral("Form1"), &reportPaintedAndExit);
    app.installEventFilter(&mainPainted);

    if (mainOnly) {
        // What the title window's hand-over does.
        Form1 form(dialogs);
        form.runStartUp();
        form.show();
        form.activateWindow();
        return QApplication::exec();
    }

    frmSplash splash(dialogs);
    FirstPaint splashPainted(QStringLiteral("frmSplash"), [&splash] { pressKey(&splash); });
    app.installEventFilter(&splashPainted);
    splash.show();
    return QApplication::exec();
}
