#pragma once

#include "history/change_ports.h"

#include <vector>

class MemoryJournal;

// A ROM's every byte, in the page's memory for one step. Its writes are kept in order, each with
// the journal as it stood when it was made: the page stores that journal before it writes them
// into the file, as the journal's order asks.
class MemoryRom : public RomPort {
public:
    struct Write {
        Bytes journal; // to be stored before the changes are written
        std::vector<RomChange> changes;
    };

    MemoryRom(Bytes image, const MemoryJournal& journal);

    const Bytes& endzones() const override { return m_endzones; }
    void write(const std::vector<RomChange>& changes) override;

    Bytes takeImage() { return std::move(m_image); }
    std::vector<Write> takeWrites() { return std::move(m_writes); }

private:
    Bytes m_image;
    Bytes m_endzones;
    const MemoryJournal& m_journal;
    std::vector<Write> m_writes;
};
