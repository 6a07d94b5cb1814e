#pragma once

#include <string>
#include <string_view>

// Text from outside (a path, a typed name) as a message may quote it: always one line, and
// never longer than a reader can take in. Texts are UTF-8.

// The text with every control character written as an escape ("\n", "\t", "\x1B", "\u2028"),
// so that a file name cannot break a message into two lines or turn the text around it.
std::string shownText(std::string_view text);

// The text, escaped like shownText, cut after its first maxCharacters characters with "…" when
// it is longer.
std::string shownExcerpt(std::string_view text, int maxCharacters);
