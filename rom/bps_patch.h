#pragma once

#include <QByteArray>

// The BPS (beat) patch that turns source into target: "BPS1", the source, target and metadata
// sizes as variable-length numbers, the metadata, then actions (SourceRead for bytes that stay
// as they are, TargetRead for new bytes), then the CRC-32 of the source, of the target and of
// the patch up to that point, each as four bytes, least significant first. The files may differ
// in length.
QByteArray makeBpsPatch(const QByteArray& source, const QByteArray& target,
                        const QByteArray& metadata = {});
