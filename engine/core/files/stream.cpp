/*
 * Copies between any two streams in bounded chunks, and works out how much a copy takes and where
 * a seek lands.
 */
#include "engine/core/files/stream.h"

#include <algorithm>
#include <vector>

uint32_t CopyCount(cStream& source, uint32_t count) {
    if (count == STREAM_WHOLE) {
        source.Seek(0, SEEK_ORIGIN_BEGIN);
        return source.GetSize();
    }
    const uint32_t size = source.GetSize();
    const uint32_t position = source.Tell();
    // Size 10, position 4 and count 20 give 6; a position past the end gives 0 instead of a
    // wrapped difference.
    return std::min(count, size >= position ? size - position : 0u);
}

void cStream::CopyFrom(cStream& source, uint32_t count) {
    if (count == 0)
        return;
    uint32_t remaining = CopyCount(source, count);
    uint32_t chunk = std::min<uint32_t>(remaining, 0x100000);
    std::vector<uint8_t> buffer(chunk);
    uint32_t last = 1;
    // A read of 0 bytes ends the copy even when the source's size promised more.
    while (remaining != 0 && last > 0) {
        last = source.Read(buffer.data(), chunk);
        Write(buffer.data(), last);
        remaining -= last;
        chunk = std::min(chunk, remaining);
    }
}

uint32_t SeekWithin(uint32_t position, uint32_t size, int32_t offset, int32_t origin) {
    int64_t target = position;
    if (origin == SEEK_ORIGIN_BEGIN)
        target = offset;
    else if (origin == SEEK_ORIGIN_CURRENT)
        target = int64_t(position) + offset;
    else if (origin == SEEK_ORIGIN_END)
        target = int64_t(size) + offset;
    // The 64-bit target can go negative: offset -5 from position 3 gives -2, clamped to 0.
    return static_cast<uint32_t>(std::clamp<int64_t>(target, 0, size));
}
