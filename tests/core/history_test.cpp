// The history's rules on bytes alone: a journal's records read back as the units they were
// written as, damage and cut-off appends told apart, an open unit judged by the ROM's bytes,
// and the changes that undo and redo walk through.
#include "core_check.h"
#include "core_image.h"
#include "history/journal_reading.h"

namespace {

constexpr std::int64_t kTime = 1765700000000; // a December day of 2025, in milliseconds

SpanWrite nameWrite(EndzoneSide side, const Bytes& before, const char32_t* name) {
    const int span = journalSpanOf(side, EndzonePart::Name);
    const Bytes after = endzonesOf(patchedImage(blankImage(), namePatch(side, prepareName(name))));
    return {span, side, EndzonePart::Name, before, Bytes(spanBytes(after, span))};
}

// A journal file's bytes: the header, then the records of an edit of the left name to BEARS
// (committed) and to LIONS (left open, or committed).
Bytes journalOfTwoEdits(bool commitSecond, JournalLog& log) {
    const Bytes blank(spanBytes(endzonesOf(blankImage()), 1));
    Bytes file = headerBytes("/roms/tsb.nes", 7);
    const SpanWrite bears = nameWrite(EndzoneSide::Left, blank, U"BEARS");
    const std::uint64_t first =
        log.begin(EntryKind::Edit, FrontEnd::Window, 0, {bears}, kTime, file);
    file += log.end(first, EntryKind::Commit, kTime + 1);
    const std::uint64_t second =
        log.begin(EntryKind::Edit, FrontEnd::CommandLine, 0,
                  {nameWrite(EndzoneSide::Left, bears.after, U"LIONS")}, kTime + 2, file);
    if (commitSecond)
        file += log.end(second, EntryKind::Commit, kTime + 3);
    return file;
}

// The file's records read into a new log, as another copy of the program reads them.
JournalLog readBack(BytesView file, std::string& damage) {
    JournalHeader header;
    CHECK(readHeader(file.data(), std::ssize(file), header) == HeaderRead::Whole);
    CHECK_EQUAL(header.path, Bytes("/roms/tsb.nes"));
    CHECK_EQUAL(header.generation, std::uint64_t{7});
    JournalLog log;
    const auto read =
        log.read(file.substr(static_cast<std::size_t>(header.length)), header.version, damage);
    CHECK_EQUAL(read, static_cast<std::int64_t>(file.size()) - header.length);
    return log;
}

} // namespace

CORE_TEST(recordsReadBackAsTheirUnits) {
    JournalLog written;
    const Bytes file = journalOfTwoEdits(false, written);
    std::string damage;
    const JournalLog log = readBack(file, damage);
    CHECK_EQUAL(damage, std::string());
    CHECK_EQUAL(log.units().size(), std::size_t{2});
    CHECK(log.units()[0].state == JournalUnit::State::Committed);
    CHECK(log.openUnit() == &log.units()[1]);
    CHECK(log.units()[1].spans[0].frontEnd == FrontEnd::CommandLine);
    CHECK_EQUAL(log.units()[1].spans[0].time, kTime + 2);
    CHECK(log.original(1) == Bytes(spanBytes(endzonesOf(blankImage()), 1)));
    CHECK(!log.original(0));
}

CORE_TEST(aCutOffAppendIsNoDamage) {
    JournalLog written;
    const Bytes file = journalOfTwoEdits(true, written);
    // Cut anywhere inside the last record (the second commit): no damage, one unit less whole.
    for (std::size_t cut = 1; cut < 20; ++cut) {
        std::string damage;
        const JournalLog log = [&] {
            JournalHeader header;
            readHeader(file.data(), std::ssize(file), header);
            JournalLog reading;
            reading.read(
                BytesView(file).substr(static_cast<std::size_t>(header.length),
                                       file.size() - cut - static_cast<std::size_t>(header.length)),
                header.version, damage);
            return reading;
        }();
        CHECK_EQUAL_ROW(damage, std::string(), std::to_string(cut));
        CHECK(log.openUnit() != nullptr);
    }
    // A record whose checksum fails in the middle is damage, and the count says where.
    Bytes damaged = file;
    JournalHeader header;
    readHeader(file.data(), std::ssize(file), header);
    damaged[static_cast<std::size_t>(header.length) + 20] ^= 0x01;
    std::string damage;
    JournalLog log;
    log.read(BytesView(damaged).substr(static_cast<std::size_t>(header.length)), header.version,
             damage);
    CHECK_EQUAL(damage, std::string("is damaged after 0 entries; QOB keeps those and leaves out "
                                    "the rest"));
}

CORE_TEST(anOpenUnitIsJudgedByTheRomsBytes) {
    JournalLog log;
    journalOfTwoEdits(false, log);
    const JournalUnit& open = *log.openUnit();
    const Bytes bears =
        endzonesOf(patchedImage(blankImage(), namePatch(EndzoneSide::Left, prepareName(U"BEARS"))));
    const Bytes lions =
        endzonesOf(patchedImage(blankImage(), namePatch(EndzoneSide::Left, prepareName(U"LIONS"))));
    const Bytes other =
        endzonesOf(patchedImage(blankImage(), namePatch(EndzoneSide::Left, prepareName(U"HAWKS"))));
    // The first byte that differs written, the rest not: cut off in its write.
    Bytes mixed = bears;
    std::size_t first = 0;
    while (bears[first] == lions[first])
        ++first;
    mixed[first] = lions[first];
    CHECK(judgeUnit(open, lions) == UnitVerdict::Written);
    CHECK(judgeUnit(open, bears) == UnitVerdict::NotWritten);
    CHECK(judgeUnit(open, mixed) == UnitVerdict::CutOff);
    CHECK(judgeUnit(open, other) == UnitVerdict::NotOurs);
    CHECK_EQUAL(cutOffSubject(open), std::string("The left endzone name"));
}

CORE_TEST(undoAndRedoWalkTheChanges) {
    JournalLog log;
    journalOfTwoEdits(true, log);
    Bytes records;
    const JournalEntry lions = log.units()[1].spans[0];
    const std::uint64_t undo = log.begin(
        EntryKind::Undo, FrontEnd::Window, log.units()[1].id,
        {{1, EndzoneSide::Left, EndzonePart::Name, lions.change.after, lions.change.before}},
        kTime + 4, records);
    log.end(undo, EntryKind::Commit, kTime + 5);
    HistoryReplay replay;
    const auto endzones = std::make_shared<const Bytes>(endzonesOf(blankImage()));
    for (const JournalUnit& unit : log.units())
        if (unit.state == JournalUnit::State::Committed)
            replay.apply(unit, endzones);
    const History& history = replay.history();
    CHECK_EQUAL(history.changes.size(), std::size_t{2});
    CHECK_EQUAL(history.done, std::size_t{1});
    CHECK_EQUAL(history.changes[1].text(), std::string("Left Endzone Name"));
    const std::vector<ChangeWords> words = changeWords(history.changes[1]);
    CHECK_EQUAL(words.size(), std::size_t{1});
    CHECK_EQUAL(words[0].subject, std::string("left endzone name"));
    CHECK_EQUAL(words[0].before, std::string("BEARS"));
    CHECK_EQUAL(words[0].after, std::string("LIONS"));
    CHECK_EQUAL(stepConfirmation(history.changes[1], true),
                std::string("The left endzone name has been changed back to BEARS."));
    CHECK_EQUAL(stepRefusal(history.changes[1], false),
                std::string("The left endzone name has been changed by another program since; "
                            "nothing was redone."));
}

CORE_TEST(recordsOutOfPlaceAreDamage) {
    // A change's span record once more than the change says it has, a change older than the
    // one before it, the end of a change never begun: each stops the reading there.
    const Bytes blank(spanBytes(endzonesOf(blankImage()), 1));
    JournalLog writing;
    Bytes records;
    const std::uint64_t id =
        writing.begin(EntryKind::Edit, FrontEnd::Window, 0,
                      {nameWrite(EndzoneSide::Left, blank, U"BEARS")}, kTime, records);
    const Bytes commit = writing.end(id, EntryKind::Commit, kTime);
    JournalEntry edit = writing.units()[0].spans[0];
    Bytes again;
    appendEntry(again, edit);
    edit.unit = 0;
    edit.sequence = 0;
    Bytes older;
    appendEntry(older, edit);
    JournalEntry stray;
    stray.kind = EntryKind::Rollback;
    stray.unit = id + 10;
    Bytes end;
    appendEntry(end, stray);
    const struct {
        const char* row;
        Bytes file;
        const char* damage;
    } rows[] = {
        {"a span record too many", records + again + commit, "is damaged after 2 entries"},
        {"an older change", records + commit + older, "is damaged after 3 entries"},
        {"the end of a change never begun", records + commit + end, "is damaged after 3 entries"},
    };
    for (const auto& row : rows) {
        JournalLog log;
        std::string damage;
        log.read(row.file, kJournalVersion, damage);
        CHECK_EQUAL_ROW(damage.substr(0, damage.find(';')), std::string(row.damage), row.row);
        CHECK_EQUAL_ROW(log.units().size(), std::size_t{1}, row.row);
    }
}
