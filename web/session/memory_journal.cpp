/*
 * Keeps a ROM's journal as the bytes the page stores and keeps them in step with what the page
 * read back. read compares what was stored with m_bytes: when it only grows what was read, just
 * the tail is parsed; anything else goes to readWhole, which clears the log and parses the header
 * afresh. keep appends records while the journal is in sync at the current version, and otherwise
 * writes it anew with a new generation. Every time the log is cleared or rebuilt, m_epoch goes up.
 * Damage and storage notices wait in strings until taken.
 */
#include "memory_journal.h"

#include "base/text_fill.h"

#include <chrono>
#include <utility>

MemoryJournal::MemoryJournal(std::string key, std::string fileName)
    : m_key(std::move(key)), m_fileName(std::move(fileName)) {}

void MemoryJournal::damaged(const std::string& why) {
    // std::exchange returns the old flag and sets it, so only the first damage builds a notice.
    // Later damage is dropped, even after takeDamage, until a clean readWhole or a rewrite clears
    // the flag.
    if (std::exchange(m_damageTold, true))
        return;
    m_damage = fillIn(R"(The history of "%1" in this browser %2.)", {m_fileName, why});
}

void MemoryJournal::cannotKeep(const std::string& why) {
    // m_problemTold is never cleared, so only the first reason is kept for the whole journal.
    if (!std::exchange(m_problemTold, true))
        m_problem = why;
}

std::string MemoryJournal::takeDamage() {
    // Hands the notice over and leaves it empty, so a second call returns an empty string.
    return std::exchange(m_damage, {});
}

std::string MemoryJournal::takeProblem() {
    return std::exchange(m_problem, {});
}

void MemoryJournal::read(BytesView stored) {
    // A newer version's journal is never read again, and keep never writes it.
    if (m_state == State::Foreign)
        return;
    if (stored.empty()) {
        if (!m_bytes.empty()) {
            // Removed since: what was known is gone from the storage.
            m_log.forgetUnits();
            ++m_epoch;
        }
        m_bytes.clear();
        m_state = State::Absent;
        return;
    }
    // Fast path. Say m_bytes holds 40 bytes and stored holds 52 whose first 40 match: only the
    // 12-byte tail is parsed. If the log takes 8, m_bytes grows to 48 and the state turns Damaged,
    // so the next keep writes the journal anew.
    if (m_state == State::InSync && stored.size() >= m_bytes.size() &&
        stored.substr(0, m_bytes.size()) == m_bytes) {
        const BytesView tail = stored.substr(m_bytes.size());
        std::string damage;
        const auto taken = static_cast<std::size_t>(m_log.read(tail, m_version, damage));
        m_bytes.append(tail.substr(0, taken));
        if (!damage.empty())
            damaged(damage);
        if (taken != tail.size())
            m_state = State::Damaged;
        return;
    }
    // Covers the first read, a Damaged or Absent state, and a store that shrank or differs from
    // what was read: read whole.
    readWhole(stored);
}

void MemoryJournal::readWhole(BytesView stored) {
    m_log.clear();
    m_bytes.clear();
    ++m_epoch;
    JournalHeader header;
    const JournalStart start = journalStart(stored, m_key, header);
    if (!start.why.empty())
        damaged(start.why);
    if (start.kind != JournalStart::Kind::Read) {
        // Newer leaves it Foreign. Any other failed start is Damaged and is rewritten at the next
        // keep.
        m_state = start.kind == JournalStart::Kind::Newer ? State::Foreign : State::Damaged;
        return;
    }
    m_version = header.version;
    m_generation = header.generation;
    m_state = State::InSync;
    const auto headerLength = static_cast<std::size_t>(header.length);
    std::string damage;
    const auto taken =
        static_cast<std::size_t>(m_log.read(stored.substr(headerLength), m_version, damage));
    // Holds only the header and the whole records the log took, so the bytes kept never include a
    // broken tail.
    m_bytes = Bytes(stored.substr(0, headerLength + taken));
    if (!damage.empty())
        damaged(damage);
    // A read that reaches the stored end lets the next damage be told again.
    if (m_bytes.size() == stored.size())
        m_damageTold = false;
    else
        m_state = State::Damaged;
}

// Milliseconds since the system clock's epoch; keep mixes this into the generation.
std::int64_t MemoryJournal::now() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void MemoryJournal::keep(const Bytes& records) {
    if (m_state == State::Foreign)
        return;
    // Appending is only valid onto a journal read to its end, in the current format, that the log
    // does not find too long.
    if (m_state == State::InSync && m_version == kJournalVersion && !m_log.tooMany()) {
        m_bytes += records;
        return;
    }
    // None stored yet, a damaged or older one, or one that holds too many changes: written
    // anew, with every record known.
    std::vector<JournalUnit> kept;
    // New each time it is written anew: what a page compares is the bytes themselves, so the
    // time and a count serve (no source of randomness is needed).
    m_generation = (static_cast<std::uint64_t>(now()) << 16) ^ (m_generation + 1);
    // rewritten fills kept, and the log then adopts those units, so adopt has to come after it.
    m_bytes = m_log.rewritten(m_key, m_generation, kept);
    m_log.adopt(std::move(kept));
    ++m_epoch;
    m_version = kJournalVersion;
    m_state = State::InSync;
    m_damageTold = false;
}
