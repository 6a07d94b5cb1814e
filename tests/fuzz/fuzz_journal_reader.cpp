// libFuzzer target: any bytes as a ROM's journal, the file anyone can put in the data folder.
// Nothing may crash or hang; the reader takes in records only up to the first that fails, and
// never more than it was given; at most the newest unit is open; and the journal written anew
// from what was read reads back whole, without damage, as the same units.
//   Input: one byte that picks how the rest becomes the journal's records:
//     0: the rest is the file after a valid header, as it is (checksums mostly fail);
//     1: the rest is a list of record bodies, each a length byte and that many bytes, framed
//        with their length and a right checksum, so that the bodies' own checks are reached.
#include "base/checksums.h"
#include "history/journal_log.h"
#include "history/journal_reading.h"

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void finding(const char* what) {
    std::fprintf(stderr, "fuzz_journal_reader: %s\n", what);
    std::abort();
}

void putLittleEndian(Bytes& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The records of bodies, framed as a journal frames each one.
Bytes framed(BytesView input) {
    Bytes records;
    for (std::size_t at = 0; at < input.size();) {
        const std::size_t length = static_cast<unsigned char>(input[at++]);
        const BytesView body = input.substr(at, length);
        at += body.size();
        const std::size_t start = records.size();
        putLittleEndian(records, static_cast<std::uint32_t>(body.size()));
        records.append(body);
        putLittleEndian(records, crc32Of(BytesView(records).substr(start)));
    }
    return records;
}

bool sameUnits(const std::vector<JournalUnit>& a, const std::vector<JournalUnit>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].id != b[i].id || a[i].state != b[i].state ||
            a[i].spans.size() != b[i].spans.size())
            return false;
        for (std::size_t k = 0; k < a[i].spans.size(); ++k) {
            const JournalEntry& x = a[i].spans[k];
            const JournalEntry& y = b[i].spans[k];
            if (x.kind != y.kind || x.sequence != y.sequence || x.change.first != y.change.first ||
                x.change.before != y.change.before || x.change.after != y.change.after)
                return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const BytesView input(reinterpret_cast<const char*>(data) + 1, size - 1);
    const Bytes records = data[0] % 2 == 0 ? Bytes(input) : framed(input);
    for (const std::uint32_t version : {1U, 2U}) {
        JournalLog log;
        std::string damage;
        const std::int64_t read = log.read(records, version, damage);
        if (read < 0 || read > static_cast<std::int64_t>(records.size()))
            finding("read more than it was given, or less than nothing");
        if (read == static_cast<std::int64_t>(records.size()) && !damage.empty())
            finding("damage told of records read to their end");
        const std::vector<JournalUnit>& units = log.units();
        bool inOrder = true; // as every journal the program writes: each unit newer than the last
        for (std::size_t i = 0; i < units.size(); ++i) {
            if (units[i].spans.empty())
                finding("a unit without a span");
            inOrder = inOrder && (i == 0 || units[i - 1].id < units[i].id);
        }
        // What the editor makes of it: the history of the finished units, and the verdict on
        // an open one, against the end zones of a ROM that holds nothing in particular.
        const auto endzones =
            std::make_shared<const Bytes>(static_cast<std::size_t>(kEndzonesSpan.length()), '\x02');
        HistoryReplay replay;
        for (const JournalUnit& unit : units)
            if (unit.state == JournalUnit::State::Committed)
                replay.apply(unit, endzones);
        if (replay.history().done > replay.history().changes.size())
            finding("more changes done than the history holds");
        for (const HistoryChange& change : replay.history().changes)
            changeWords(change);
        if (const JournalUnit* open = log.openUnit()) {
            judgeUnit(*open, *endzones);
            cutOffSubject(*open);
        }
        // Written anew, as the next change writes a damaged or older journal, it reads back
        // whole and the same.
        if (log.openUnit() || !inOrder)
            continue; // the editor settles an open unit before it writes the file anew
        std::vector<JournalUnit> kept;
        const Bytes file = log.rewritten("/roms/tsb.nes", 1, kept);
        JournalHeader header;
        if (readHeader(file.data(), static_cast<std::int64_t>(file.size()), header) !=
            HeaderRead::Whole)
            finding("a journal written anew has no whole header");
        JournalLog again;
        std::string againDamage;
        const BytesView rest = BytesView(file).substr(static_cast<std::size_t>(header.length));
        if (again.read(rest, header.version, againDamage) !=
                static_cast<std::int64_t>(rest.size()) ||
            !againDamage.empty())
            finding("a journal written anew does not read back whole");
        if (!sameUnits(again.units(), kept))
            finding("a journal written anew reads back as other units");
        for (int span = 0; span < kJournalSpans; ++span)
            if (again.original(span) != log.original(span))
                finding("a journal written anew lost an original");
    }
    return 0;
}
