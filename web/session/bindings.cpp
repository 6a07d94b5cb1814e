// The core as the page's JavaScript sees it: one Session class and a few functions. Texts cross as
// JavaScript strings, bytes as Uint8Arrays (copied both ways), outcomes as plain objects. Every
// refusal comes back as a text: nothing thrown crosses into JavaScript.
#include "base/checksums.h"
#include "base/text_fill.h"
#include "game/endzone_colours.h"
#include "game/rom_check.h"
#include "game/rom_layout.h"
#include "web_session.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

using emscripten::val;

namespace {

val bytesValue(BytesView bytes) {
    return val::global("Uint8Array")
        .new_(emscripten::typed_memory_view(bytes.size(),
                                            reinterpret_cast<const unsigned char*>(bytes.data())));
}

template <typename T, typename Convert> val arrayOf(const std::vector<T>& items, Convert convert) {
    val array = val::array();
    for (const T& item : items)
        array.call<void>("push", convert(item));
    return array;
}

val textsValue(const std::vector<std::string>& texts) {
    return arrayOf(texts, [](const std::string& text) { return val(text); });
}

val outcomeValue(const WebSession::Outcome& outcome) {
    val out = val::object();
    out.set("opened", outcome.opened);
    out.set("written", outcome.written);
    out.set("message", outcome.message);
    out.set("notices", textsValue(outcome.notices));
    out.set("writes", arrayOf(outcome.writes, [](const MemoryRom::Write& write) {
                val one = val::object();
                one.set("journal", bytesValue(write.journal));
                one.set("changes", arrayOf(write.changes, [](const RomChange& change) {
                            val span = val::object();
                            span.set("offset", static_cast<double>(change.first));
                            span.set("bytes", bytesValue(change.after));
                            return span;
                        }));
                return one;
            }));
    out.set("journal", bytesValue(outcome.journal));
    return out;
}

EndzoneSide sideOf(int side) {
    return side == 0 ? EndzoneSide::Left : EndzoneSide::Right;
}

// What the page read of the file: { image } (every byte), { span } (the bytes of checkedSpan()
// of a file of the size the session holds), or {} (nothing).
WebSession::FileNow fileNow(const val& read) {
    WebSession::FileNow now;
    if (read.hasOwnProperty("image"))
        now.image = read["image"].as<std::string>();
    if (read.hasOwnProperty("span"))
        now.span = read["span"].as<std::string>();
    return now;
}

// A checksum as qob-cli show gives it: eight lower-case hexadecimal digits.
std::string crcText(std::uint32_t crc) {
    std::string text = hexDigits(crc, 8);
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char digit) { return static_cast<char>(std::tolower(digit)); });
    return text;
}

// A ROM's identity in the words of qob-cli show --json.
val identityValue(const RomIdentity& identity) {
    val out = val::object();
    out.set("size", static_cast<double>(identity.fileSize));
    out.set("crc32", crcText(identity.crc32));
    out.set("sha1", identity.sha1);
    out.set("crc32WithoutHeader", crcText(identity.crc32WithoutHeader));
    out.set("sha1WithoutHeader", identity.sha1WithoutHeader);
    if (identity.header) {
        out.set("prgRom", static_cast<double>(identity.header->programRomSize));
        out.set("chrRom", static_cast<double>(identity.header->characterRomSize));
        out.set("mapper", identity.header->mapper);
    }
    return out;
}

// The web page's side of the core.
class Session {
public:
    val open(const std::string& fileName, const std::string& image, const std::string& key,
             const std::string& journal) {
        return outcomeValue(m_session.open(fileName, image, key, journal));
    }
    // Each change: what the page read of the file (see fileNow), and the journal stored now.
    val setName(const val& read, const std::string& journal, int side, const std::string& text) {
        return outcomeValue(m_session.setName(fileNow(read), journal, sideOf(side), text));
    }
    val setColour(const val& read, const std::string& journal, int side, int colour) {
        return outcomeValue(m_session.setColour(fileNow(read), journal, sideOf(side), colour));
    }
    val undo(const val& read, const std::string& journal) {
        return outcomeValue(m_session.undo(fileNow(read), journal));
    }
    val redo(const val& read, const std::string& journal) {
        return outcomeValue(m_session.redo(fileNow(read), journal));
    }
    val revert(const val& read, const std::string& journal) {
        return outcomeValue(m_session.revertToOriginal(fileNow(read), journal));
    }
    val journalNotKept(const std::string& why) { return textsValue(m_session.journalNotKept(why)); }

    val readout() const {
        const std::optional<RomReadout> readout = m_session.readout();
        if (!readout)
            return val::null();
        val out = val::object();
        for (const EndzoneSide side : kEndzoneSides) {
            const EndzoneReadout& shown = readout->side(side);
            val one = val::object();
            one.set("readable", shown.name.readable);
            one.set("name", shown.name.name);
            one.set("colour", shown.colour.colour
                                  ? static_cast<int>(shown.colour.colour - kEndzoneColours.data())
                                  : -1);
            one.set("codes", textsValue(shownColourCodes(shown.colour)));
            out.set(side == EndzoneSide::Left ? "left" : "right", one);
        }
        return out;
    }

    val history() const {
        const History& history = m_session.history();
        val out = val::object();
        out.set("changes", arrayOf(history.changes, [](const HistoryChange& change) {
                    val one = val::object();
                    one.set("text", change.text());
                    one.set("time", static_cast<double>(change.time));
                    return one;
                }));
        out.set("done", static_cast<int>(history.done));
        out.set("limit", history.limit);
        return out;
    }

    val identity() const { return identityValue(m_session.identity()); }

    val image() const { return bytesValue(m_session.image()); }
    double size() const { return static_cast<double>(m_session.image().size()); }
    val ips() const { return bytesValue(m_session.ipsPatch()); }
    val bps() const { return bytesValue(m_session.bpsPatch()); }

private:
    WebSession m_session;
};

// The twelve colours, in the order of the grid: their names and palette codes.
val colours() {
    val out = val::array();
    for (const EndzoneColour& colour : kEndzoneColours) {
        val one = val::object();
        one.set("name", std::string(colour.name));
        one.set("code", paletteCodeText(colour.code));
        out.call<void>("push", one);
    }
    return out;
}

// What the history of a ROM opened without a file handle is stored under: the game's dump, as
// its bytes outside the end zones tell it, so that the ROM QOB changed and downloaded finds the
// history of the one it was opened as.
std::string romKey(const std::string& image) {
    Bytes bytes = image;
    if (std::ssize(bytes) > kEndzonesSpan.last)
        std::fill(bytes.begin() + kEndzonesSpan.first, bytes.begin() + kEndzonesSpan.last + 1,
                  '\0');
    return "rom:" + std::to_string(bytes.size()) + ":" + sha1HexOf(bytes);
}

// "Could not read ..." or "Could not change ...", for what the page itself could not do with
// the file.
std::string refusal(bool change, const std::string& fileName, const std::string& why) {
    return romRefusal(change, fileName, why);
}

// Why a chosen file that is not the game cannot be edited: "Could not read "x.nes": it is not a
// Tecmo Super Bowl rom."
std::string checkRefusal(const std::string& fileName, const std::string& image) {
    return romRefusal(false, fileName, imageProblem(image).value_or(notTheGameReason()));
}

std::string tooLarge(const std::string& fileName) {
    return romRefusal(false, fileName, tooLargeReason());
}

// The bytes a change reads of the file, which hold the signature byte too: {first, last}.
val checkedSpan() {
    static_assert(SignatureOffset >= kEndzonesSpan.first && SignatureOffset <= kEndzonesSpan.last);
    val span = val::object();
    span.set("first", static_cast<double>(kEndzonesSpan.first));
    span.set("last", static_cast<double>(kEndzonesSpan.last));
    return span;
}

// What tells this dump of the game from another, as qob-cli show gives it.
val identityOf(const std::string& image) {
    return identityValue(romIdentity(image));
}

double maxRomSize() {
    return static_cast<double>(kMaxRomImageSize);
}

} // namespace

EMSCRIPTEN_BINDINGS(qob_core) {
    emscripten::class_<Session>("Session")
        .constructor<>()
        .function("open", &Session::open)
        .function("setName", &Session::setName)
        .function("setColour", &Session::setColour)
        .function("undo", &Session::undo)
        .function("redo", &Session::redo)
        .function("revert", &Session::revert)
        .function("journalNotKept", &Session::journalNotKept)
        .function("readout", &Session::readout)
        .function("history", &Session::history)
        .function("identity", &Session::identity)
        .function("image", &Session::image)
        .function("size", &Session::size)
        .function("ips", &Session::ips)
        .function("bps", &Session::bps);
    emscripten::function("colours", &colours);
    emscripten::function("romKey", &romKey);
    emscripten::function("refusal", &refusal);
    emscripten::function("checkRefusal", &checkRefusal);
    emscripten::function("tooLarge", &tooLarge);
    emscripten::function("maxRomSize", &maxRomSize);
    emscripten::function("checkedSpan", &checkedSpan);
    emscripten::function("identityOf", &identityOf);
}
