#pragma once

#include "base/bytes.h"

// The BPS (beat) patch that turns source into target: "BPS1", the source, target and metadata
// sizes as variable-length numbers, the metadata, then actions, then the CRC-32 of the source, of
// the target and of the patch up to that point, each as four bytes, least significant first.
// The files may differ in length.
//
// The bytes before the first difference and after the last are one SourceRead each. The span
// between them, when it is at most 4096 bytes long (every edit QOB makes), is written with the
// fewest bytes any mix of SourceRead, TargetRead, SourceCopy and TargetCopy can give, copies
// reading within 64 bytes of the span; a longer span is sent as SourceRead for the kept bytes
// and TargetRead for the changed ones.
Bytes makeBpsPatch(BytesView source, BytesView target, BytesView metadata = {});
