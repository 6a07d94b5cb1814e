// Makes one edit on a ROM file and prints what the window would show: the confirmation or the
// refusal. The fault-injection tests run it under strace, so that the system calls it makes are
// the writer's own and nothing else's.
//
//   edit_once PATH name|colour|check [--fsize BYTES]
//
// --fsize lowers the file size limit (SIGXFSZ ignored), so that a write past it is cut short.
#include "base/rom_error.h"
#include "editor/rom_editor.h"
#include "storage/rom_file.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/resource.h>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: edit_once PATH name|colour|check [--fsize BYTES]\n", stderr);
        return 2;
    }
    if (argc == 5 && std::strcmp(argv[3], "--fsize") == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = std::strtoull(argv[4], nullptr, 10);
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    const std::filesystem::path path(argv[1]);
    const std::string_view what = argv[2];
    std::string shown;
    if (what == "check") {
        shown = std::to_string(int(checkRom(path).result));
    } else {
        RomEditor editor;
        editor.acceptRom(path);
        try {
            shown = what == "name" ? editor.setEndzoneName(EndzoneSide::Left, "bears")
                                   : editor.setEndzoneColour(EndzoneSide::Left, kEndzoneColours[1]);
        } catch (const RomError& error) {
            shown = error.message();
        }
    }
    std::puts(shown.c_str());
    return 0;
}
