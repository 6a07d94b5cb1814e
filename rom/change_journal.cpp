/*
 * Keeps one ROM's change journal: a file in a per-user or portable folder that holds a header, the
 * first bytes QOB found in each span ("originals") and the change records, grouped into units that
 * end in a commit or a rollback record. refresh reads the file into memory, in whole or only what
 * was appended since, and when asked for a change keeps it open under an exclusive lock in
 * m_changing. begin, commit and rollback then update memory first and append their records through
 * appendBytes, which writes the whole file anew when it is missing, damaged, older, not held or
 * too long. endChange lets the held file go. A file that cannot be opened, locked or written makes
 * the journal Unusable and leaves it in memory only.
 */
#include "change_journal.h"

#include "message_text.h"
#include "native_file.h"
#include "rom_file.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <system_error>
#include <utility>

namespace {

// The most of a journal that is read: over four times what the newest changes kept take.
constexpr std::int64_t kMaxJournalSize = std::int64_t{4} * 1024 * 1024;
// Changes kept when the file is written anew, and how many more it may hold before it is.
constexpr std::size_t kKeptChanges = 1000;
// With 1000 kept, the file is written anew only past 1100 changes, so trimming happens once per
// hundred changes and not at every append.
constexpr std::size_t kTrimAt = kKeptChanges + 100;

bool isChange(const JournalUnit& unit) {
    // Rolled-back units never reached the ROM, and Repair units only mark another unit as rolled
    // back, so neither counts as a change for trimming.
    return unit.state != JournalUnit::State::RolledBack && unit.kind() != EntryKind::Repair;
}

// Reads size bytes at offset, as many calls as the system needs; fewer when the file ends.
QByteArray readBytes(NativeFile& file, std::int64_t offset, std::int64_t size) {
    // The array starts at the full size and is cut to what was read, so a read error or the file's
    // end yields a shorter result rather than a failure.
    QByteArray bytes(size, Qt::Uninitialized);
    std::int64_t done = 0;
    while (done < size) {
        // readAt may return fewer bytes than asked; the loop asks again for the rest and stops at
        // zero (end of file) or a negative result (an error).
        const auto read = file.readAt(offset + done, bytes.data() + done, size - done);
        if (read <= 0)
            break;
        done += read;
    }
    bytes.truncate(done);
    return bytes;
}

} // namespace

ChangeJournal::ChangeJournal(const std::filesystem::path& romPath)
    : m_romPath(romPath), m_path(folder() / journalFileName(romPath)) {}

ChangeJournal::~ChangeJournal() = default;

std::filesystem::path ChangeJournal::folder() {
    // applicationDirPath needs an application object; without one, or where the platform does not
    // honour the marker, the per-user data folder is used.
    if (NativeFile::kHonoursPortableMarker && QCoreApplication::instance()) {
        const std::filesystem::path program =
            QCoreApplication::applicationDirPath().toStdU16String();
        std::error_code error;
        // A regular file named "portable" beside the program puts the history into a "history"
        // folder there; an error in the check counts as no marker.
        if (std::filesystem::is_regular_file(program / "portable", error))
            return program / "history";
    }
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return std::filesystem::path(data.toStdU16String()) / "QOB";
}

QByteArray ChangeJournal::romPathBytes() const {
    return QString::fromStdU16String(m_romPath.u16string()).toUtf8();
}

const JournalUnit* ChangeJournal::openUnit() const {
    // Only the newest unit can be open, since a unit's records are appended together and finished
    // before another begins.
    if (m_units.empty() || m_units.back().state != JournalUnit::State::Open)
        return nullptr;
    return &m_units.back();
}

void ChangeJournal::becomeUnusable(const QString& why) {
    m_state = FileState::Unusable;
    m_changing.reset();
    // Only the first reason is kept for takeProblem; later failures of the same editor add no
    // second notice.
    if (!std::exchange(m_problemTold, true))
        m_problem = why;
}

void ChangeJournal::damaged(const QString& why) {
    // Told once: the same damage read again (before the file is written anew) is not news.
    if (std::exchange(m_damageTold, true))
        return;
    // The notice names the ROM by its file name and the journal by its full path.
    m_damage = QStringLiteral("The history of \"%1\" in \"%2\" %3.")
                   .arg(shownPath(m_romPath.filename()), shownPath(m_path), why);
}

QString ChangeJournal::takeDamage() {
    return std::exchange(m_damage, QString());
}

QString ChangeJournal::takeProblem() {
    return std::exchange(m_problem, QString());
}

void ChangeJournal::refresh(bool forChange) {
    // Any file held from an earlier refresh is released first, so a refresh that ends early holds
    // nothing.
    m_changing.reset();
    if (m_state == FileState::Unusable || m_state == FileState::Foreign)
        return; // memory only: the file is never read again, nor written from memory
    auto file = std::make_unique<NativeFile>();
    const auto access = forChange ? NativeFile::Access::ReadWrite : NativeFile::Access::Read;
    if (!file->open(m_path, access)) {
        // A data folder that is not a folder holds no journal: making one will say why.
        std::error_code error;
        // A missing file, or a parent that is not a folder, is treated as no journal; any other
        // open failure inside an existing folder makes the journal Unusable.
        if (!file->notFound() && std::filesystem::is_directory(m_path.parent_path(), error))
            return becomeUnusable(QStringLiteral("its history \"%1\" could not be opened: %2")
                                      .arg(shownPath(m_path), file->errorString()));
        // A file read before and now gone drops everything known from it; the epoch is bumped so
        // that users of the old units know they changed.
        if (m_readSize > 0) {
            // Removed since: what this journal knew is gone from the disk.
            m_units.clear();
            m_originals = {};
            ++m_epoch;
        }
        m_readSize = 0;
        m_state = FileState::Absent;
        return;
    }
    // A change takes the exclusive lock and a read the shared one, each waiting at most kLockWait,
    // so two copies never append at once and none reads a half-written append.
    switch (file->lockWithin(forChange ? NativeFile::Lock::Exclusive : NativeFile::Lock::Shared,
                             kLockWait)) {
    case NativeFile::LockResult::Locked:
        break;
    case NativeFile::LockResult::Busy:
        return becomeUnusable(QStringLiteral("its history \"%1\" is in use by another program")
                                  .arg(shownPath(m_path)));
    case NativeFile::LockResult::Failed:
        return becomeUnusable(QStringLiteral("its history \"%1\" could not be locked: %2")
                                  .arg(shownPath(m_path), file->errorString()));
    }
    NativeFile::Status status;
    const bool known = file->status(status);
    // Without its size nothing after this can be read, and a folder or device at the journal's
    // path is not a journal.
    if (!known || !status.regular)
        return becomeUnusable(QStringLiteral("its history \"%1\" could not be read: %2")
                                  .arg(shownPath(m_path),
                                       known ? QStringLiteral("not a file") : file->errorString()));
    // The file is read in whole when memory is not in step with it, when it was read as an older
    // version, or when it shrank below what was read.
    bool whole =
        m_state != FileState::InSync || m_version != kJournalVersion || status.size < m_readSize;
    if (!whole) {
        // Written anew since (by another copy, trimming it) when its generation differs.
        const QByteArray head = readBytes(*file, 0, kJournalFixedHeader);
        // The generation is random and changes at each rewrite, so a differing one means another
        // copy rewrote the file even when its size grew.
        whole = head.size() != kJournalFixedHeader ||
                headerGeneration(head.constData()) != m_generation;
    }
    if (whole) {
        readWhole(*file, status.size);
    } else if (status.size > m_readSize) {
        // Only the bytes appended since the last read are parsed: with 2000 bytes read and a file
        // of 2300, the 300 bytes from offset 2000 are read.
        const std::int64_t readable = std::min(status.size, kMaxJournalSize);
        const QByteArray tail = readBytes(*file, m_readSize, readable - m_readSize);
        const std::int64_t start = m_readSize;
        readRecords(tail.constData(), tail.size(), kJournalVersion);
        // An append that did not parse to its end, or a file past the size cap, marks the journal
        // Damaged, so the next refresh rereads it and the next append writes it anew.
        if (m_readSize != start + tail.size() || readable != status.size)
            m_state = FileState::Damaged;
    }
    // Kept open and locked, so that appendBytes writes at the read end with no other copy writing
    // in between.
    if (forChange)
        m_changing = std::move(file);
}

// Everything known is dropped first, so the units, originals and counts come only from this file.
void ChangeJournal::readWhole(NativeFile& file, std::int64_t size) {
    m_units.clear();
    m_originals = {};
    m_lastSequence = 0;
    m_readSize = 0;
    m_records = 0;
    ++m_epoch;
    const QByteArray bytes = readBytes(file, 0, std::min(size, kMaxJournalSize));
    JournalHeader header;
    switch (readHeader(bytes.constData(), bytes.size(), header)) {
    case HeaderRead::Whole:
        // A well-formed header for another ROM's path is treated like damage, so this ROM never
        // takes on another's history.
        if (header.path == romPathBytes())
            break;
        [[fallthrough]];
    case HeaderRead::NotAJournal:
    case HeaderRead::Damaged:
    case HeaderRead::Short:
        // A file cut off in its first write is empty: started anew without a word.
        if (!bytes.isEmpty())
            damaged(QStringLiteral("is damaged; QOB starts it anew"));
        m_state = FileState::Damaged;
        return;
    case HeaderRead::Newer:
        damaged(QStringLiteral("was written by a newer QOB; QOB leaves it as it is and keeps "
                               "this session's changes only while it runs"));
        // Foreign keeps the newer file untouched: refresh never reads it again and appendBytes
        // never writes it.
        m_state = FileState::Foreign;
        return;
    }
    m_version = header.version;
    m_generation = header.generation;
    m_readSize = header.length;
    m_state = FileState::InSync;
    readRecords(bytes.constData() + header.length, bytes.size() - header.length, m_version);
    // A file read to its end clears the damage flag, so later damage is told again.
    if (m_readSize == size)
        m_damageTold = false;
    else
        m_state = FileState::Damaged;
    // Version 1 wrote no commit records, so the newest change cannot be told from one cut off; it
    // is left open for the editor to finish or undo.
    if (m_version == 1 && !m_units.empty() && m_units.back().kind() != EntryKind::Repair &&
        m_units.back().state == JournalUnit::State::Committed)
        m_units.back().state = JournalUnit::State::Open; // see readRecords
    // The count is of the entries parsed within the first kMaxJournalSize bytes.
    if (size > kMaxJournalSize)
        damaged(
            QStringLiteral("is too large; QOB keeps the %1 entries at its start").arg(m_records));
}

void ChangeJournal::readRecords(const char* at, std::int64_t length, std::uint32_t version) {
    std::int64_t offset = 0;
    std::int64_t records = 0;
    // Version 1 knew no units: each change's records are found by their targets, and a record
    // whose before-bytes are its span's last record's before-bytes tells that that one never
    // reached the file. The newest unit could have been cut off: readWhole leaves it open.
    std::array<const JournalEntry*, kJournalSpans> previous{};
    std::vector<JournalEntry> older;
    // Version 1 records are gathered first and grouped into units afterwards, since grouping looks
    // at each span's previous record.
    if (version == 1)
        older.reserve(static_cast<std::size_t>(length / 64));
    while (offset < length) {
        std::int64_t size = 0;
        auto entry = readEntry(version, at + offset, length - offset, size);
        if (!entry) {
            // The change of an unfinished append was never made: nothing is lost, and the next
            // change writes the file anew without it.
            if (!unfinishedEntry(version, at + offset, length - offset))
                damaged(m_records + records == 1
                            ? QStringLiteral("is damaged after 1 entry; QOB keeps it and leaves "
                                             "out the rest")
                            : QStringLiteral("is damaged after %1 entries; QOB keeps those and "
                                             "leaves out the rest")
                                  .arg(m_records + records));
            break;
        }
        offset += size;
        ++records;
        // Newer versions carry unit ids and commit or rollback records, so each entry goes
        // straight to add.
        if (version != 1) {
            add(std::move(*entry));
            continue;
        }
        older.push_back(std::move(*entry));
    }
    m_readSize += offset;
    m_records += records;
    for (const JournalEntry& entry : older) {
        m_lastSequence = std::max(m_lastSequence, entry.sequence);
        if (entry.kind == EntryKind::Original) {
            add(entry);
            continue;
        }
        // The span comes from the record's first byte address; a version 1 record's address is
        // taken to name a known span.
        const int span = *journalSpanAt(entry.change.first);
        const auto unitOf = [&](std::uint64_t sequence) -> JournalUnit* {
            // Newest first, by index, as every compiler of the project takes it.
            for (std::size_t i = m_units.size(); i-- > 0;)
                for (const JournalEntry& record : m_units[i].spans)
                    if (record.sequence == sequence)
                        return &m_units[i];
            return nullptr;
        };
        const JournalEntry* last = previous[static_cast<std::size_t>(span)];
        // Example: a span holds A; a record A to B is followed by one A to C. The ROM still held A
        // when the second was written, so the first never reached the file and its unit is rolled
        // back.
        if (last && last->kind != EntryKind::Repair && entry.change.before == last->change.before &&
            entry.change.before != last->change.after)
            if (JournalUnit* unwritten = unitOf(last->sequence))
                unwritten->state = JournalUnit::State::RolledBack;
        if (entry.kind == EntryKind::Repair)
            if (JournalUnit* mended = unitOf(entry.target))
                mended->state = JournalUnit::State::RolledBack;
        // Points into older, which no longer grows in this loop, so the pointer stays valid.
        previous[static_cast<std::size_t>(span)] = &entry;
        JournalUnit* joined = m_units.empty() ? nullptr : &m_units.back();
        // Consecutive Undo, Redo or Revert records with the same kind and target and a span not
        // yet in the unit form one unit; each Edit or Repair stands alone, and a Revert whose
        // target is its own sequence starts a new unit.
        const bool joins =
            joined && entry.kind != EntryKind::Edit && entry.kind != EntryKind::Repair &&
            joined->kind() == entry.kind && joined->spans.front().target == entry.target &&
            (entry.kind != EntryKind::Revert || entry.target != entry.sequence) &&
            std::none_of(joined->spans.begin(), joined->spans.end(), [&](const JournalEntry& r) {
                return r.change.first == entry.change.first;
            });
        if (!joins)
            m_units.push_back({entry.sequence, JournalUnit::State::Committed, {}, 0});
        m_units.back().spans.push_back(entry);
        m_units.back().spans.back().unit = m_units.back().id;
    }
}

void ChangeJournal::add(JournalEntry entry) {
    // Keeps m_lastSequence at the highest sequence seen, so that nextSequence never reuses one
    // already in the file.
    m_lastSequence = std::max(m_lastSequence, entry.sequence);
    switch (entry.kind) {
    case EntryKind::Original: {
        auto& first = m_originals[static_cast<std::size_t>(*journalSpanAt(entry.change.first))];
        // Only the first Original of a span counts; later ones, such as those a rewrite repeats,
        // leave it unchanged.
        if (!first)
            first = std::pair(std::move(entry.change.before), entry.unit);
        return;
    }
    case EntryKind::Commit:
    case EntryKind::Rollback:
        return finish(entry.unit, entry.kind);
    default:
        // A unit's records are expected to be contiguous: a record with a new unit id starts a new
        // open unit with the span count it declares.
        if (m_units.empty() || m_units.back().id != entry.unit)
            m_units.push_back({entry.unit, JournalUnit::State::Open, {}, entry.unitSpans});
        m_units.back().spans.push_back(std::move(entry));
    }
}

void ChangeJournal::finish(std::uint64_t unit, EntryKind kind) {
    // The newest unit with that id is searched for from the end, since commits and rollbacks
    // follow their unit closely.
    for (std::size_t i = m_units.size(); i-- > 0;)
        if (m_units[i].id == unit) {
            m_units[i].state = kind == EntryKind::Commit ? JournalUnit::State::Committed
                                                         : JournalUnit::State::RolledBack;
            break;
        }
    // What QOB first found in a span counts only once a change of it is in the ROM.
    if (kind == EntryKind::Rollback)
        for (auto& first : m_originals)
            if (first && first->second == unit)
                first.reset();
}

std::optional<QByteArray> ChangeJournal::original(int span) const {
    const auto& first = m_originals[static_cast<std::size_t>(span)];
    if (!first)
        return std::nullopt;
    return first->first;
}

std::uint64_t ChangeJournal::begin(EntryKind kind, FrontEnd frontEnd, std::uint64_t target,
                                   const std::vector<SpanWrite>& spans) {
    const std::int64_t time = QDateTime::currentMSecsSinceEpoch();
    QByteArray bytes;
    // Originals take their sequences first and the unit's id is the sequence after them: with
    // nextSequence 10 and two spans, one without an original, the original is 10, the unit's id
    // and first span record 11, the second 12, and m_lastSequence becomes 12.
    std::uint64_t sequence = nextSequence();
    std::vector<JournalEntry> originals;
    for (const SpanWrite& span : spans)
        if (!m_originals[static_cast<std::size_t>(span.span)])
            originals.push_back({EntryKind::Original,
                                 sequence++,
                                 time,
                                 span.side,
                                 span.part,
                                 frontEnd,
                                 0,
                                 0,
                                 0,
                                 {journalSpan(span.span).bytes.first, span.before, {}}});
    const std::uint64_t id = sequence;
    JournalUnit unit{id, JournalUnit::State::Open, {}, static_cast<std::uint8_t>(spans.size())};
    for (const SpanWrite& span : spans)
        unit.spans.push_back({kind,
                              sequence++,
                              time,
                              span.side,
                              span.part,
                              frontEnd,
                              target,
                              id,
                              unit.declaredSpans,
                              {journalSpan(span.span).bytes.first, span.before, span.after}});
    for (JournalEntry& record : originals) {
        // Originals carry the unit's id so that a rollback of this unit removes them again.
        record.unit = id;
        appendEntry(bytes, record);
        add(std::move(record));
    }
    for (const JournalEntry& record : unit.spans)
        appendEntry(bytes, record);
    // Memory is updated before the write, so the history holds the change even when appendBytes
    // fails and the journal turns Unusable; the id is returned either way.
    m_units.push_back(std::move(unit));
    m_lastSequence = sequence - 1;
    // Originals and span records go out as one append, so another copy reads them together.
    appendBytes(bytes);
    return id;
}

void ChangeJournal::commit(std::uint64_t unit) {
    end(unit, EntryKind::Commit);
}

void ChangeJournal::rollback(std::uint64_t unit) {
    end(unit, EntryKind::Rollback);
}

void ChangeJournal::end(std::uint64_t unit, EntryKind kind) {
    // Memory is finished first, so a failed append still leaves this editor knowing the outcome.
    finish(unit, kind);
    JournalEntry record;
    record.kind = kind;
    record.sequence = ++m_lastSequence;
    // The end record uses the next sequence and carries only its kind, time and unit; its other
    // fields keep their defaults.
    record.time = QDateTime::currentMSecsSinceEpoch();
    record.unit = unit;
    QByteArray bytes;
    appendEntry(bytes, record);
    // A failed append is not reported here: appendBytes has made the journal Unusable and left its
    // notice.
    appendBytes(bytes);
}

bool ChangeJournal::appendBytes(const QByteArray& bytes) {
    if (m_state == FileState::Unusable || m_state == FileState::Foreign)
        return false;
    // No file yet, a damaged or older one, or one that holds too many changes: written anew,
    // with every record known. (Changes are counted only once there can be too many.)
    const auto tooMany = [&] {
        // The cheap unit count is checked before counting changes; no rewrite happens while a unit
        // is open, so a unit's records are not split across a rewrite.
        return m_units.size() > kTrimAt && !openUnit() &&
               std::size_t(std::count_if(m_units.begin(), m_units.end(), isChange)) > kTrimAt;
    };
    // Without a file held from refresh(true) there is no locked end to append to, so the file is
    // written anew instead.
    if (m_state != FileState::InSync || m_version != kJournalVersion || !m_changing || tooMany())
        return writeAnew();
    // Held under the exclusive lock since it was read: it ends where the reading ended.
    const auto written = m_changing->writeAt(m_readSize, bytes.constData(), bytes.size());
    if (written != bytes.size() || !m_changing->sync())
        return becomeUnusable(QStringLiteral("its history \"%1\" could not be written: %2")
                                  .arg(shownPath(m_path),
                                       written < 0 || written == bytes.size()
                                           ? m_changing->errorString()
                                           : QStringLiteral("the disk took only part of it"))),
               false;
    // m_readSize follows the file's end, so the next append and the next tail read start after
    // these bytes.
    m_readSize += bytes.size();
    return true;
}

bool ChangeJournal::writeAnew() {
    const auto cannot = [&](const QString& why) {
        becomeUnusable(QStringLiteral("the folder \"%1\" cannot be written: %2")
                           .arg(shownPath(m_path.parent_path()), why));
        return false;
    };
    std::error_code error;
    // A call a signal interrupted did nothing: it is made again.
    do
        std::filesystem::create_directories(m_path.parent_path(), error);
    while (error == std::errc::interrupted);
    if (error)
        return cannot(QString::fromLocal8Bit(error.message().c_str()));

    // What is kept: every change but those rolled back, up to the newest kKeptChanges, and the
    // newest change of each span however old, so that its bytes stay known; every Original.
    std::vector<bool> kept(m_units.size(), false);
    std::array<bool, kJournalSpans> spanSeen{};
    std::size_t changes = 0;
    // Walking from newest to oldest: a change is kept while it is among the newest 1000, or when
    // it is the newest change of one of its spans, so each span's last written bytes stay known.
    for (std::size_t i = m_units.size(); i-- > 0;) {
        const JournalUnit& unit = m_units[i];
        if (!isChange(unit))
            continue;
        bool newestOfSpan = false;
        for (const JournalEntry& record : unit.spans)
            newestOfSpan =
                !std::exchange(
                    spanSeen[static_cast<std::size_t>(*journalSpanAt(record.change.first))],
                    true) ||
                newestOfSpan;
        kept[i] = ++changes <= kKeptChanges || newestOfSpan;
    }
    // A new random generation lets other copies see that the file was rewritten.
    const std::uint64_t generation = QRandomGenerator::global()->generate64();
    QByteArray bytes = headerBytes(romPathBytes(), generation);
    // Originals come first in span table order, with sequence and time 0, each with the unit that
    // first recorded it.
    for (const JournalSpan& span : kJournalSpanTable) {
        const auto& first = m_originals[static_cast<std::size_t>(span.index)];
        if (first)
            appendEntry(bytes, {EntryKind::Original,
                                0,
                                0,
                                span.side,
                                span.part,
                                FrontEnd::Window,
                                0,
                                first->second,
                                0,
                                {span.bytes.first, first->first, {}}});
    }
    std::vector<JournalUnit> keptUnits;
    for (std::size_t i = 0; i < m_units.size(); ++i) {
        if (!kept[i])
            continue;
        JournalUnit unit = m_units[i];
        // Records are relabelled with their unit's actual span count, so the rewritten file agrees
        // with itself.
        unit.declaredSpans = static_cast<std::uint8_t>(unit.spans.size());
        for (JournalEntry& record : unit.spans) {
            record.unit = unit.id;
            record.unitSpans = unit.declaredSpans;
            appendEntry(bytes, record);
        }
        // Only committed units get a commit record, reusing their last record's sequence and time;
        // an open unit stays open in the new file.
        if (unit.state == JournalUnit::State::Committed)
            appendEntry(bytes, {EntryKind::Commit,
                                unit.spans.back().sequence,
                                unit.spans.back().time,
                                EndzoneSide::Left,
                                EndzonePart::Name,
                                FrontEnd::Window,
                                0,
                                unit.id,
                                0,
                                {}});
        keptUnits.push_back(std::move(unit));
    }
    auto written = std::make_unique<NativeFile>();
    // An Absent journal has no old file to keep, so it is created and filled in place.
    if (m_state == FileState::Absent) {
        // The first write: a new file, made and filled with one write.
        if (!written->openOrCreate(m_path))
            return cannot(written->errorString());
        NativeFile::Status status;
        // A file that someone else locks, or that already holds bytes, was made by another copy
        // since refresh, and is left to it.
        if (written->lockWithin(NativeFile::Lock::Exclusive, kLockWait) !=
                NativeFile::LockResult::Locked ||
            !written->status(status) || status.size != 0)
            return becomeUnusable(QStringLiteral("its history \"%1\" is in use by another "
                                                 "program")
                                      .arg(shownPath(m_path))),
                   false;
        const auto count = written->writeAt(0, bytes.constData(), bytes.size());
        if (count != bytes.size() || !written->sync())
            return becomeUnusable(QStringLiteral("its history \"%1\" could not be written: %2")
                                      .arg(shownPath(m_path), written->errorString())),
                   false;
        // A newly created entry is synced into its folder, so it survives a crash.
        if (written->created())
            NativeFile::syncFolder(m_path.parent_path());
    } else {
        // Written anew in a file of its own that then takes the old one's place, so that a
        // crash leaves the old file or the new one.
        QSaveFile file(QString::fromStdU16String(m_path.u16string()));
        // QSaveFile writes a separate file and puts it in the old one's place only on commit.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            return cannot(file.errorString());
        NativeFile::syncFolder(m_path.parent_path());
        // The file in the folder is the new one: the rest of the change goes there.
        if (!written->open(m_path, NativeFile::Access::ReadWrite) ||
            written->lockWithin(NativeFile::Lock::Exclusive, kLockWait) !=
                NativeFile::LockResult::Locked)
            return becomeUnusable(QStringLiteral("its history \"%1\" could not be opened: %2")
                                      .arg(shownPath(m_path), written->errorString())),
                   false;
    }
    m_changing = std::move(written);
    m_units = std::move(keptUnits);
    // The epoch bump tells users of the old units that they were replaced by the kept ones.
    ++m_epoch;
    m_readSize = bytes.size();
    // Zero records counted: the counter counts only entries parsed from the file, for damage
    // notices.
    m_records = 0;
    m_generation = generation;
    m_version = kJournalVersion;
    m_state = FileState::InSync;
    m_damageTold = false;
    return true;
}

void ChangeJournal::endChange() {
    // Releasing the file ends the exclusive lock; a later append without a new refresh(true)
    // writes the file anew.
    m_changing.reset();
}
