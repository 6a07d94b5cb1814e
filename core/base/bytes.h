#pragma once

#include <string>
#include <string_view>

// A run of a file's bytes: a ROM's span, a journal's records, a patch. Held in a std::string,
// which every front end and the standard library take without a copy of their own; the bytes
// are not text.
using Bytes = std::string;
using BytesView = std::string_view;
