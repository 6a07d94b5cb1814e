// Applies IPS and BPS patches as their formats define them, to check the page's patches with a
// reader of their own.
import * as zlib from 'node:zlib';

export function applyIps(source, patch) {
    const target = Buffer.from(source);
    const text = (at, length) => patch.subarray(at, at + length).toString('latin1');
    if (text(0, 5) !== 'PATCH') throw new Error('not an IPS patch');
    let at = 5;
    for (;;) {
        if (text(at, 3) === 'EOF') return target;
        const offset = patch.readUIntBE(at, 3);
        const size = patch.readUInt16BE(at + 3);
        at += 5;
        if (size === 0) {
            const run = patch.readUInt16BE(at);
            target.fill(patch[at + 2], offset, offset + run);
            at += 3;
        } else {
            patch.copy(target, offset, at, at + size);
            at += size;
        }
    }
}

// zlib's own where Node has it (from 20.15), else the same sum worked out here.
const crc = (bytes) => (typeof zlib.crc32 === 'function' ? zlib.crc32(bytes) : crc32Of(bytes));

// CRC-32 for Node versions whose zlib has none.
function crc32Of(bytes) {
    let value = ~0;
    for (const byte of bytes) {
        value ^= byte;
        for (let bit = 0; bit < 8; bit++) value = (value >>> 1) ^ (0xedb88320 & -(value & 1));
    }
    return ~value >>> 0;
}

export function applyBps(source, patch) {
    if (patch.subarray(0, 4).toString('latin1') !== 'BPS1') throw new Error('not a BPS patch');
    let at = 4;
    const number = () => {
        let value = 0;
        let shift = 1;
        for (;;) {
            const byte = patch[at++];
            value += (byte & 0x7f) * shift;
            if (byte & 0x80) return value;
            shift *= 128;
            value += shift;
        }
    };
    const sourceSize = number();
    const targetSize = number();
    const metadataSize = number();
    at += metadataSize;
    if (sourceSize !== source.length) throw new Error('the patch is for a source of another size');
    const target = Buffer.alloc(targetSize);
    let out = 0;
    let sourceAt = 0;
    let targetAt = 0;
    const end = patch.length - 12;
    while (at < end) {
        const action = number();
        const length = (action >> 2) + 1;
        const signed = () => {
            const value = number();
            return (value & 1 ? -1 : 1) * Math.floor(value / 2);
        };
        switch (action & 3) {
        case 0:
            source.copy(target, out, out, out + length);
            break;
        case 1:
            patch.copy(target, out, at, at + length);
            at += length;
            break;
        case 2:
            sourceAt += signed();
            source.copy(target, out, sourceAt, sourceAt + length);
            sourceAt += length;
            break;
        case 3:
            targetAt += signed();
            for (let i = 0; i < length; i++) target[out + i] = target[targetAt + i];
            targetAt += length;
            break;
        }
        out += length;
    }
    const checks = [patch.readUInt32LE(end), patch.readUInt32LE(end + 4), patch.readUInt32LE(end + 8)];
    if (checks[0] !== crc(source)) throw new Error("the source's checksum differs");
    if (checks[1] !== crc(target)) throw new Error("the target's checksum differs");
    if (checks[2] !== crc(patch.subarray(0, end + 8))) throw new Error("the patch's checksum differs");
    return target;
}
