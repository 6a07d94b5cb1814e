/*
 * Holds one step's ROM image in memory, with a separate copy of the endzone span, and applies each
 * batch of changes to both. Each batch is queued with a copy of the journal bytes as they stood
 * when it was written.
 */
#include "memory_rom.h"

#include "game/rom_layout.h"
#include "memory_journal.h"

#include <utility>

namespace {

constexpr auto kEndzonesFirst = static_cast<std::size_t>(kEndzonesSpan.first);

} // namespace

// m_image is declared before m_endzones, so the span is cut from the image already moved in.
MemoryRom::MemoryRom(Bytes image, const MemoryJournal& journal)
    : m_image(std::move(image)),
      m_endzones(m_image.substr(kEndzonesFirst, kEndzonesSpan.last - kEndzonesSpan.first + 1)),
      m_journal(journal) {}

void MemoryRom::write(const std::vector<RomChange>& changes) {
    if (changes.empty())
        return;
    for (const RomChange& change : changes) {
        const auto at = static_cast<std::size_t>(change.first);
        m_image.replace(at, change.after.size(), change.after);
        m_endzones.replace(at - kEndzonesFirst, change.after.size(), change.after);
    }
    // The journal is copied now, so each Write carries the records kept up to this batch.
    m_writes.push_back({m_journal.bytes(), changes});
}
