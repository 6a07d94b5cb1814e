#pragma once
// Every call the benchmark makes to the editor, in one place: the subjects of the file
// benchmarks and of --repeat.
#include "base/utf8.h"
#include "editor/rom_editor.h"
#include "game/endzone_reader.h"
#include "storage/rom_file.h"

#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// Where an edit writes: the span from its lowest to its highest offset.
struct Span {
    RomOffset offset;
    std::int64_t length;
};

class EditorCalls {
public:
    // An editor that has accepted the ROM at path.
    explicit EditorCalls(const QString& path) : m_romFile(QFileInfo(path).filesystemFilePath()) {
        m_editor.acceptRom(m_romFile);
    }

    void colourEdit(EndzoneSide side, const EndzoneColour& colour) {
        m_editor.setEndzoneColour(side, colour);
    }
    // The name as the window hands it over: as UTF-8, each character as the field holds it.
    void nameEdit(EndzoneSide side, const QString& text) {
        m_editor.setEndzoneName(side, utf8(text));
    }
    // The readout as the window asks for it: through the editor that accepted the ROM.
    void readout() const { readEndzones(m_editor.RomPath()); }
    // The signature check of the ROM's path.
    bool check() const { return checkRom(m_romFile).result == CheckResult::Supported; }

    // A new editor opening the ROM at path, as loading a ROM does (which reads its journal);
    // returns how many changes its history holds, or nothing when the ROM is refused.
    static std::optional<std::size_t> open(const std::filesystem::path& path) {
        RomEditor editor;
        if (editor.openRom(path).result != CheckResult::Supported)
            return std::nullopt;
        return editor.history().changes.size();
    }

    // The spans the edits write, worked out before timing: the floor knows where to write for
    // free.
    static Span colourSpan(EndzoneSide side, const EndzoneColour& colour) {
        return spanOf(RomEditor::colourEdit(side, colour));
    }
    static Span nameSpan(EndzoneSide side, const QString& text) {
        return spanOf(RomEditor::nameEdit(side, utf8(text)));
    }

private:
    static std::string utf8(const QString& text) { return codePointsToUtf8(text.toStdU32String()); }

    static Span spanOf(const RomEdit& edit) {
        const auto [low, high] = std::minmax_element(
            edit.patch.begin(), edit.patch.end(),
            [](const BytePatch& a, const BytePatch& b) { return a.offset < b.offset; });
        return {low->offset, high->offset - low->offset + 1};
    }

    std::filesystem::path m_romFile;
    RomEditor m_editor;
};
