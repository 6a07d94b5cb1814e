#pragma once

#include <string_view>

// Whether text (UTF-8, from outside) names word (the program's own, ASCII) in any mix of upper
// and lower case, as a comparison that folds case character by character finds it: besides A
// to Z, the Kelvin sign folds to k and the long s to s.
bool namesWord(std::string_view text, std::string_view word);
