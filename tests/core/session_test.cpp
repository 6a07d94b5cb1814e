// The page's session: what it hands back to store and write, and what a page stopped at any point
// of storing and writing it leaves behind, opened again; and the refusals of the window.
#include "core_check.h"
#include "core_image.h"
#include "game/rom_layout.h"
#include "session/web_session.h"

#include <functional>
#include <string>
#include <vector>

namespace {

const std::string kKey = "rom:test";

// What the page keeps: the file's bytes and the stored journal.
struct Kept {
    Bytes image;
    Bytes journal;
};

// Stores and writes an outcome as the page does, stopping after `stop` of its stores and
// writes (-1: all of them).
Kept keep(Kept kept, const WebSession::Outcome& outcome, int stop = -1) {
    int done = 0;
    const auto more = [&] { return stop < 0 || done++ < stop; };
    for (const MemoryRom::Write& write : outcome.writes) {
        if (!more())
            return kept;
        kept.journal = write.journal;
        if (!more())
            return kept;
        for (const RomChange& change : write.changes)
            kept.image.replace(static_cast<std::size_t>(change.first), change.after.size(),
                               change.after);
    }
    if (more() && (!outcome.writes.empty() || !outcome.journal.empty()))
        kept.journal = outcome.journal;
    return kept;
}

// How many stores and writes an outcome takes.
int steps(const WebSession::Outcome& outcome) {
    return static_cast<int>(outcome.writes.size()) * 2 + 1;
}

std::string historyText(const History& history) {
    std::string text = std::to_string(history.done) + ":";
    for (const HistoryChange& change : history.changes)
        text += " " + change.text();
    return text;
}

// A page opened on what was kept, and whatever its opening stores and writes kept too.
Kept reopen(WebSession& session, const Kept& kept) {
    const WebSession::Outcome opened = session.open("t.nes", kept.image, kKey, kept.journal);
    CHECK(opened.opened);
    return keep(kept, opened);
}

using Step = std::function<WebSession::Outcome(WebSession&, const Kept&)>;

} // namespace

CORE_TEST(sessionStoppedAnywhereIsBeforeOrAfter) {
    const std::vector<std::pair<std::string, Step>> table{
        {"name",
         [](WebSession& s, const Kept& k) {
             return s.setName({k.image, {}}, k.journal, EndzoneSide::Left, "bears");
         }},
        {"colour",
         [](WebSession& s, const Kept& k) {
             return s.setColour({k.image, {}}, k.journal, EndzoneSide::Right, 5);
         }},
        {"undo",
         [](WebSession& s, const Kept& k) {
             return s.undo({k.image, {}}, k.journal);
         }},
        {"redo",
         [](WebSession& s, const Kept& k) {
             return s.redo({k.image, {}}, k.journal);
         }},
        {"revert",
         [](WebSession& s, const Kept& k) {
             return s.revertToOriginal({k.image, {}}, k.journal);
         }},
    };
    Kept kept{blankImage(), {}};
    WebSession page;
    kept = reopen(page, kept);
    for (const auto& [name, step] : table) {
        const Kept before = kept;
        const std::string historyBefore = historyText(page.history());
        const WebSession::Outcome outcome = step(page, kept);
        CHECK_EQUAL_ROW(outcome.written, true, name);
        const Kept after = keep(before, outcome);
        const std::string historyAfter = historyText(page.history());
        CHECK_EQUAL_ROW(page.image(), after.image, name);
        for (int stop = 0; stop < steps(outcome); ++stop) {
            const std::string row = name + ", stopped after " + std::to_string(stop);
            WebSession again;
            const Kept mended = reopen(again, keep(before, outcome, stop));
            const bool whole = mended.image == after.image;
            CHECK_EQUAL_ROW(whole || mended.image == before.image, true, row);
            CHECK_EQUAL_ROW(historyText(again.history()), whole ? historyAfter : historyBefore,
                            row);
            // What the opening settled is settled: a third opening writes nothing.
            WebSession third;
            const WebSession::Outcome quiet =
                third.open("t.nes", mended.image, kKey, mended.journal);
            CHECK_EQUAL_ROW(quiet.writes.size(), std::size_t{0}, row);
            CHECK_EQUAL_ROW(historyText(third.history()), historyText(again.history()), row);
        }
        kept = after;
    }
    CHECK_EQUAL(kept.image, blankImage());
}

CORE_TEST(sessionRefusesAsTheWindowDoes) {
    WebSession page;
    Bytes notTheGame = blankImage();
    notTheGame[static_cast<std::size_t>(SignatureOffset)] = 0;
    CHECK(!page.open("t.nes", notTheGame, kKey, {}).opened);

    const Bytes image = blankImage();
    CHECK(page.open("t.nes", image, kKey, {}).opened);
    struct Row {
        const char* name;
        WebSession::Outcome outcome;
        const char* message;
    };
    const std::vector<Row> table{
        {"ten characters", page.setName({}, {}, EndzoneSide::Left, "abcdefghij"),
         "The name \"abcdefghij\" has 10 characters; an end zone name can have at most 9."},
        {"signature gone", page.setName({notTheGame, {}}, {}, EndzoneSide::Left, "bears"),
         "Could not change \"t.nes\": it is not a Tecmo Super Bowl rom."},
        {"signature gone, the end zones read alone",
         page.setName({{}, endzonesOf(notTheGame)}, {}, EndzoneSide::Left, "bears"),
         "Could not change \"t.nes\": it is not a Tecmo Super Bowl rom."},
        {"cut short",
         page.setColour({image.substr(0, SignatureOffset + 1), {}}, {}, EndzoneSide::Left, 1),
         "Could not change \"t.nes\": the file is too short to be a Tecmo Super Bowl rom."},
        {"nothing to undo", page.undo({}, {}), "There is nothing to undo."},
        {"nothing to revert", page.revertToOriginal({}, {}),
         "QOB has not changed the end zones of \"t.nes\"; there is nothing to revert."},
    };
    for (const Row& row : table) {
        CHECK_EQUAL_ROW(row.outcome.message, std::string(row.message), row.name);
        CHECK_EQUAL_ROW(row.outcome.writes.size(), std::size_t{0}, row.name);
    }
    CHECK_EQUAL(page.image(), image);

    // A file with the signature but too short for the edits is opened, and its edits refused.
    WebSession shortPage;
    const Bytes cut = image.substr(0, SignatureOffset + 1);
    CHECK(shortPage.open("t.nes", cut, kKey, {}).opened);
    CHECK(!shortPage.readout());
    CHECK_EQUAL(shortPage.setName({}, {}, EndzoneSide::Right, "lions").message,
                std::string("Could not change \"t.nes\": the file is too short to be a Tecmo "
                            "Super Bowl rom."));
}

CORE_TEST(sessionReadsWhatAnotherPageStored) {
    // Two pages of one ROM: the second learns of the first's change before its own step.
    WebSession first;
    WebSession second;
    Kept kept = reopen(first, {blankImage(), {}});
    reopen(second, kept);
    kept = keep(kept, first.setName({kept.image, {}}, kept.journal, EndzoneSide::Left, "bears"));
    const WebSession::Outcome undo = second.undo({kept.image, {}}, kept.journal);
    CHECK_EQUAL(undo.message,
                std::string("Another copy of QOB has changed \"t.nes\" since; nothing was undone. "
                            "The Edit menu now names its newest change."));
    CHECK_EQUAL(historyText(second.history()), std::string("1: Left Endzone Name"));
    kept = keep(kept, second.undo({kept.image, {}}, kept.journal));
    CHECK_EQUAL(kept.image, blankImage());

    // A journal stored damaged is said so once, and written anew by the next change.
    WebSession third;
    const WebSession::Outcome opened = third.open("t.nes", kept.image, kKey, "not a journal");
    CHECK_EQUAL(opened.notices.size(), std::size_t{1});
    CHECK_EQUAL(opened.notices.empty() ? std::string() : opened.notices.front(),
                std::string("The history of \"t.nes\" in this browser is damaged; QOB starts it "
                            "anew."));
    kept = keep({kept.image, "not a journal"},
                third.setColour({kept.image, {}}, "not a journal", EndzoneSide::Left, 2));
    WebSession fourth;
    const WebSession::Outcome clean = fourth.open("t.nes", kept.image, kKey, kept.journal);
    CHECK_EQUAL(clean.notices.size(), std::size_t{0});
    CHECK_EQUAL(historyText(fourth.history()), std::string("1: Left Endzone Color"));
}
