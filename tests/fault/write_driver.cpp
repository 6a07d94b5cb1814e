// A small program through which the fault-injection scripts make edits, so that strace can
// kill it or fail its system calls at any point of a write.
//
//   write_driver [--repeat N] [--fsize-limit BYTES] edit ROM EDIT...
//       EDIT is name:left:TEXT, name:right:TEXT, colour:left:INDEX or colour:right:INDEX
//       (INDEX 0 to 11, the colour list's order). Makes the edits in order, N times (0: until
//       killed), and prints one line per edit: "ok: " and the confirmation, or "error: " and
//       the message exactly as the program would show it; then one line "notice: " and the
//       text for each notice the edit gave (that its journal cannot be written, say).
//   write_driver step ROM STEP...
//       STEP is undo, redo or revert (Revert to Original). Takes the steps in order through the
//       history, as the Edit menu does, and prints one line per step: "ok: " and the outcome's
//       message when it wrote the ROM, "refused: " and the message when it wrote nothing, or
//       "error: " and the message of a failure; then the notices, as for edit. Exits with 1
//       when a step did not write.
//   write_driver open ROM [IMAGE...]
//       Opens the ROM as the program does on start-up, which mends a span left half written,
//       and prints a line "notice: " and the text for each notice, then "history: done D of C"
//       (the changes in the ROM, of those its history holds). With images, first "before: "
//       and last "after: " and what classify prints of the ROM before and after the open.
//   write_driver check ROM
//       Prints Supported, NotSupported or OpenFailed.
//   write_driver classify ROM IMAGE...
//       Prints the number (from 1) of the image file the ROM equals byte for byte; else, with
//       two images (before and after an edit), "between" when every byte is the one of either
//       image (a torn edit); else "other".
#include "base/rom_error.h"
#include "editor/rom_editor.h"
#include "storage/rom_file.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

int usage() {
    std::fprintf(stderr, "usage: write_driver [--repeat N] [--fsize-limit BYTES] edit ROM EDIT...\n"
                         "       write_driver step ROM undo|redo|revert...\n"
                         "       write_driver open ROM [IMAGE...]\n"
                         "       write_driver check ROM\n"
                         "       write_driver classify ROM IMAGE...\n");
    return 2;
}

QByteArray readAll(const char* path) {
    QFile file(QFile::decodeName(path));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "write_driver: cannot read %s\n", path);
        std::exit(2);
    }
    return file.readAll();
}

QByteArray classify(const QByteArray& now, const QList<QByteArray>& images) {
    for (qsizetype k = 0; k < images.size(); ++k)
        if (now == images[k])
            return QByteArray::number(k + 1);
    if (images.size() != 2 || now.size() != images[0].size() || now.size() != images[1].size())
        return "other";
    for (qsizetype i = 0; i < now.size(); ++i)
        if (now[i] != images[0][i] && now[i] != images[1][i])
            return "other";
    return "between";
}

// One edit of the command line, made through the program's one editing state.
QString edit(RomEditor& editor, const QString& spec) {
    const QStringList parts = spec.split(':');
    if (parts.size() < 3)
        return QStringLiteral("bad edit %1").arg(spec);
    const EndzoneSide side = parts[1] == "right" ? EndzoneSide::Right : EndzoneSide::Left;
    const QString value = spec.section(':', 2);
    if (parts[0] == "name")
        return QString::fromStdString(editor.setEndzoneName(side, value.toStdString()));
    const auto index = static_cast<std::size_t>(value.toInt()) % kEndzoneColours.size();
    return QString::fromStdString(editor.setEndzoneColour(side, kEndzoneColours[index]));
}

bool isStep(const QByteArray& name) {
    return name == "undo" || name == "redo" || name == "revert";
}

// One step through the history. A step that writes nothing (nothing to undo, or a span changed
// by another program) is told apart from one that wrote, since a script must know which.
QString step(RomEditor& editor, const QByteArray& name) {
    const StepOutcome outcome = name == "undo"   ? editor.undo()
                                : name == "redo" ? editor.redo()
                                                 : editor.revertToOriginal();
    return (outcome.written ? "ok: " : "refused: ") + QString::fromStdString(outcome.message);
}

// Writes at once, so that a process killed right after an edit has reported it.
bool say(const QString& line) {
    const QByteArray bytes = line.toUtf8() + '\n';
    return ::write(STDOUT_FILENO, bytes.constData(), static_cast<size_t>(bytes.size())) ==
           bytes.size();
}

bool sayNotices(const std::vector<std::string>& notices) {
    return std::ranges::all_of(notices, [](const std::string& notice) {
        return say("notice: " + QString::fromStdString(notice));
    });
}

} // namespace

int main(int argc, char** argv) {
    long repeat = 1;
    long long fsizeLimit = -1;
    int arg = 1;
    for (; arg + 1 < argc && argv[arg][0] == '-'; arg += 2) {
        const QByteArray option = argv[arg];
        if (option == "--repeat")
            repeat = std::strtol(argv[arg + 1], nullptr, 10);
        else if (option == "--fsize-limit")
            fsizeLimit = std::strtoll(argv[arg + 1], nullptr, 0);
        else
            return usage();
    }
    if (argc - arg < 2)
        return usage();
    const QByteArray command = argv[arg];
    const std::filesystem::path rom(argv[arg + 1]);

    if (command == "check" && argc - arg == 2) {
        static const char* const names[] = {"Supported", "NotSupported", "OpenFailed"};
        std::printf("%s\n", names[static_cast<int>(checkRom(rom).result)]);
        return 0;
    }
    if (command == "classify" && argc - arg >= 3) {
        QList<QByteArray> images;
        for (int i = arg + 2; i < argc; ++i)
            images << readAll(argv[i]);
        std::printf("%s\n", classify(readAll(argv[arg + 1]), images).constData());
        return 0;
    }
    if (command == "open" && argc - arg >= 2) {
        QList<QByteArray> images;
        for (int i = arg + 2; i < argc; ++i)
            images << readAll(argv[i]);
        const auto state = [&] {
            return QString::fromLatin1(classify(readAll(argv[arg + 1]), images));
        };
        if (!images.isEmpty() && !say("before: " + state()))
            return 3;
        RomEditor editor;
        const RomCheck check = editor.openRom(rom);
        if (check.result != CheckResult::Supported)
            return say("error: " + QString::fromStdString(check.refusal)) ? 1 : 3;
        const History& history = editor.history();
        if (!sayNotices(check.notices) || !say(QStringLiteral("history: done %1 of %2")
                                                   .arg(history.done)
                                                   .arg(history.changes.size())))
            return 3;
        return images.isEmpty() || say("after: " + state()) ? 0 : 3;
    }
    if (command == "step" && argc - arg >= 3) {
        if (!std::all_of(argv + arg + 2, argv + argc, isStep))
            return usage();
        RomEditor editor;
        if (!sayNotices(editor.acceptRom(rom)))
            return 3;
        bool failed = false;
        for (int i = arg + 2; i < argc; ++i) {
            QString line;
            try {
                line = step(editor, argv[i]);
            } catch (const RomError& error) {
                line = "error: " + QString::fromStdString(error.message());
            }
            failed = failed || !line.startsWith("ok: ");
            if (!say(line) || !sayNotices(editor.takeNotices()))
                return 3;
        }
        return failed ? 1 : 0;
    }
    if (command != "edit" || argc - arg < 3)
        return usage();

    if (fsizeLimit >= 0) {
        // A write past the limit is cut short (or fails with EFBIG) instead of ending the
        // process, even for root.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = static_cast<rlim_t>(fsizeLimit);
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }

    RomEditor editor;
    if (!sayNotices(editor.acceptRom(rom)))
        return 3;
    bool failed = false;
    for (long round = 0; repeat == 0 || round < repeat; ++round) {
        for (int i = arg + 2; i < argc; ++i) {
            QString line;
            try {
                line = "ok: " + edit(editor, QString::fromLocal8Bit(argv[i]));
            } catch (const RomError& error) {
                line = "error: " + QString::fromStdString(error.message());
                failed = true;
            }
            if (!say(line) || !sayNotices(editor.takeNotices()))
                return 3;
        }
    }
    return failed ? 1 : 0;
}
