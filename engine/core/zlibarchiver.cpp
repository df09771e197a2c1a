#include "engine/core/zlibarchiver.h"

#include "engine/core/logger.h"
#include "engine/core/memorystream.h"
#include "engine/core/serialize.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>
#include <zlib.h>

uint64_t ZlibMaxUnpackedSize(uint32_t stream_size) {
    return uint64_t(stream_size) * 1032 + 64;
}

bool cZlibArchiver::Compress(cStream& in, cStream& out) {
    cMemoryStream copy(in);
    in.Seek(0, SEEK_ORIGIN_BEGIN);
    const uint32_t size = copy.GetSize();
    // Room for zlib's worst case; never less than the input plus 996 bytes.
    uLongf length = std::max<uLong>(compressBound(size), uLong(size) + 996);
    std::vector<Bytef> packed(length);
    const Bytef* source = copy.GetData() ? copy.GetData() : packed.data();
    if (compress2(packed.data(), &length, source, size, Z_DEFAULT_COMPRESSION) != Z_OK ||
        uint64_t(length) + 4 > 0xFFFFFFFFu) {
        QV_LOG_ERROR("zlib compression failed");
        return false;
    }
    const uint32_t start = out.Tell();
    const bool written = WriteU32(size, out) && WriteBytes(packed.data(), static_cast<uint32_t>(length), out);
    out.SetSize(start + 4 + static_cast<uint32_t>(length));
    out.Seek(static_cast<int32_t>(start + 4), SEEK_ORIGIN_BEGIN);
    if (!written) {
        QV_LOG_ERROR("zlib compression failed");
        return false;
    }
    return true;
}

bool cZlibArchiver::Uncompress(cStream& in, cStream& out) {
    cMemoryStream copy(in);
    in.Seek(0, SEEK_ORIGIN_BEGIN);
    const uint32_t size = copy.GetSize();
    if (size < 4) {
        QV_LOG_ERROR("zlib uncompression failed");
        return false;
    }
    const uint8_t* bytes = copy.GetData();
    const uint32_t declared =
        uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
    // A declared size that the stream cannot reach is refused before anything is allocated.
    if (declared > ZlibMaxUnpackedSize(size - 4)) {
        QV_LOG_ERROR("zlib uncompression failed");
        return false;
    }
    // Left uninitialised: only the bytes zlib writes are touched, so a damaged block fails fast. One byte
    // more than declared lets a stream that holds more than its declared size show itself.
    std::unique_ptr<Bytef[]> unpacked(new (std::nothrow) Bytef[uint64_t(declared) + 1]);
    if (!unpacked) {
        QV_LOG_ERROR("zlib uncompression failed");
        return false;
    }
    uLongf length = uLongf(declared) + 1;
    const int result = uncompress(unpacked.get(), &length, bytes + 4, size - 4);
    if (result != Z_OK || length != declared) {
        QV_LOG_ERROR("zlib uncompression failed");
        return false;
    }
    const uint32_t start = out.Tell();
    if (!WriteBytes(unpacked.get(), declared, out)) {
        QV_LOG_ERROR("zlib uncompression failed");
        return false;
    }
    out.Seek(static_cast<int32_t>(start), SEEK_ORIGIN_BEGIN);
    return true;
}
