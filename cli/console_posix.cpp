#include "console.h"

bool writeToConsole(std::FILE*, const QString&) {
    return false; // a terminal here reads UTF-8, as files and pipes do
}
