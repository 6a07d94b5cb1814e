#pragma once

#include "editor/rom_editor.h"
#include "fs_path.h"
#include "synthetic_rom.h"

// Has editor accept the file at path as its ROM, without checking it first.
inline void acceptRom(RomEditor& editor, const QString& path) {
    editor.acceptRom(fsPath(path));
}

// A synthetic ROM in a folder of its own and an editor that has accepted it.
struct EditorOnRom {
    explicit EditorOnRom(const QByteArray& image = synthetic::romImage(),
                         const QString& name = QStringLiteral("rom.nes"))
        : rom(image, name) {
        acceptRom(editor, rom.path());
    }

    synthetic::RomOnDisk rom;
    RomEditor editor;
};
