#pragma once

#include "base/bytes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The words with which a ROM that cannot be read or changed is refused, wherever its bytes come
// from: "Could not change "tsb.nes": the file is too short to be a Tecmo Super Bowl rom."
std::string romRefusal(bool change, std::string_view shownFile, std::string_view why);

// The most a ROM image may hold to be read whole: far more than any cartridge of the game, and
// the most an IPS patch can address.
inline constexpr std::int64_t kMaxRomImageSize = std::int64_t{16} * 1024 * 1024;

// Why a file is refused, in the refusal's words.
std::string tooShortReason();
std::string notTheGameReason();
std::string tooLargeReason(); // for a whole image over kMaxRomImageSize

// Whether a ROM image whose every byte is at hand holds the signature byte: the one check that
// says whether a chosen file is the game at all.
bool hasSignature(BytesView image);
// Why every read and change refuses the image, in the order the checks run (long enough for
// every offset the program reads or writes, then the signature byte), or nullopt.
std::optional<std::string> imageProblem(BytesView image);
