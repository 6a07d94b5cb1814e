#pragma once

#include "base/bytes.h"

// The IPS patch that turns original into target: "PATCH", then records of a 3-byte offset and a
// 2-byte size (big-endian) followed by that many bytes, or, with size 0, a 2-byte count and one
// byte to repeat (an RLE record), then "EOF". The records are chosen to make the patch as short
// as the format allows: nearby changes share a record, and a run of one byte becomes an RLE
// record where that is shorter. Equal files give the empty patch "PATCHEOF".
//
// target must be at least as long as original (IPS has no way to shorten a file). Throws RomError
// when target is shorter, or changes a byte that no record can reach (records start below
// 16 MiB).
Bytes makeIpsPatch(BytesView original, BytesView target);
