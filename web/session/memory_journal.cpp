#include "memory_journal.h"

#include "base/text_fill.h"

#include <chrono>
#include <random>
#include <utility>

namespace {

std::int64_t timeNow() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::uint64_t newGeneration() {
    std::random_device random;
    return (std::uint64_t{random()} << 32) ^ random();
}

} // namespace

MemoryJournal::MemoryJournal(std::string key, std::string fileName)
    : m_key(std::move(key)), m_fileName(std::move(fileName)) {}

void MemoryJournal::damaged(const std::string& why) {
    if (std::exchange(m_damageTold, true))
        return;
    m_damage = fillIn(R"(The history of "%1" in this browser %2.)", {m_fileName, why});
}

void MemoryJournal::cannotKeep(const std::string& why) {
    if (!std::exchange(m_problemTold, true))
        m_problem = why;
}

std::string MemoryJournal::takeDamage() {
    return std::exchange(m_damage, {});
}

std::string MemoryJournal::takeProblem() {
    return std::exchange(m_problem, {});
}

void MemoryJournal::read(BytesView stored) {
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
    readWhole(stored);
}

void MemoryJournal::readWhole(BytesView stored) {
    m_log.clear();
    m_bytes.clear();
    ++m_epoch;
    JournalHeader header;
    switch (readHeader(stored.data(), std::ssize(stored), header)) {
    case HeaderRead::Whole:
        if (header.path == m_key)
            break;
        [[fallthrough]];
    case HeaderRead::NotAJournal:
    case HeaderRead::Damaged:
    case HeaderRead::Short:
        damaged("is damaged; QOB starts it anew");
        m_state = State::Damaged;
        return;
    case HeaderRead::Newer:
        damaged("was written by a newer QOB; QOB leaves it as it is and keeps this session's "
                "changes only while it runs");
        m_state = State::Foreign;
        return;
    }
    m_version = header.version;
    m_generation = header.generation;
    m_state = State::InSync;
    const auto headerLength = static_cast<std::size_t>(header.length);
    std::string damage;
    const auto taken =
        static_cast<std::size_t>(m_log.read(stored.substr(headerLength), m_version, damage));
    m_bytes = Bytes(stored.substr(0, headerLength + taken));
    if (!damage.empty())
        damaged(damage);
    if (m_bytes.size() == stored.size())
        m_damageTold = false;
    else
        m_state = State::Damaged;
}

std::uint64_t MemoryJournal::begin(EntryKind kind, FrontEnd frontEnd, std::uint64_t target,
                                   std::vector<SpanWrite> spans) {
    Bytes records;
    const std::uint64_t id =
        m_log.begin(kind, frontEnd, target, std::move(spans), timeNow(), records);
    append(records);
    return id;
}

void MemoryJournal::commit(std::uint64_t unit) {
    append(m_log.end(unit, EntryKind::Commit, timeNow()));
}

void MemoryJournal::rollback(std::uint64_t unit) {
    append(m_log.end(unit, EntryKind::Rollback, timeNow()));
}

void MemoryJournal::append(const Bytes& records) {
    if (m_state == State::Foreign)
        return;
    if (m_state == State::InSync && m_version == kJournalVersion && !m_log.tooMany()) {
        m_bytes += records;
        return;
    }
    // None stored yet, a damaged or older one, or one that holds too many changes: written
    // anew, with every record known.
    std::vector<JournalUnit> kept;
    m_generation = newGeneration();
    m_bytes = m_log.rewritten(m_key, m_generation, kept);
    m_log.adopt(std::move(kept));
    ++m_epoch;
    m_version = kJournalVersion;
    m_state = State::InSync;
    m_damageTold = false;
}
