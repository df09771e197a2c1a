#include "engine/core/files/zlibarchiver.h"

#include "engine/core/files/memorystream.h"
#include "engine/core/files/serialize.h"
#include "engine/core/log/logger.h"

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

bool ReadZlibBlockSize(cStream& block, uint32_t& size) {
    const uint32_t position = block.Tell();
    block.Seek(0, SEEK_ORIGIN_BEGIN);
    const bool read = ReadU32(size, block);
    block.Seek(static_cast<int32_t>(position), SEEK_ORIGIN_BEGIN);
    return read;
}

bool cZlibArchiver::Uncompress(cStream& in, cStream& out) {
    // The packed bytes: the block of a memory stream, else one read of the whole stream.
    auto* memory_in = dynamic_cast<cMemoryStream*>(&in);
    std::unique_ptr<cMemoryStream> copy;
    if (!memory_in) {
        copy.reset(new cMemoryStream(in));
        memory_in = copy.get();
    }
    in.Seek(0, SEEK_ORIGIN_BEGIN);
    const uint32_t size = memory_in->GetSize();
    if (size < 4) {
        QV_LOG_ERROR("zlib uncompression failed");
        return false;
    }
    const uint8_t* bytes = memory_in->GetData();
    const uint32_t declared = DecodeU32(bytes);
    // A declared size that the stream cannot reach is refused before anything is allocated.
    const uint32_t start = out.Tell();
    if (declared > ZLIB_MAX_UNPACKED_SIZE || declared > ZlibMaxUnpackedSize(size - 4) ||
        uint64_t(start) + declared + 1 > 0xFFFFFFFFu) {
        QV_LOG_ERROR("zlib uncompression failed");
        return false;
    }
    // One byte more than declared lets a stream that holds more than its declared size show itself. The
    // room behind the declared bytes is left uninitialised: only what zlib writes is touched.
    auto* memory_out = dynamic_cast<cMemoryStream*>(&out);
    const bool direct = memory_out && memory_out->GetSize() == start && memory_in != memory_out;
    std::unique_ptr<Bytef[]> unpacked;
    Bytef* target;
    if (direct) {
        memory_out->SetSize(start + declared + 1);
        target = memory_out->GetData() + start;
    } else {
        unpacked.reset(new (std::nothrow) Bytef[uint64_t(declared) + 1]);
        target = unpacked.get();
    }
    uLongf length = uLongf(declared) + 1;
    const bool unpacked_whole =
        target && uncompress(target, &length, bytes + 4, size - 4) == Z_OK && length == declared;
    if (direct)
        memory_out->SetSize(unpacked_whole ? start + declared : start);
    if (!unpacked_whole || (!direct && !WriteBytes(unpacked.get(), declared, out))) {
        QV_LOG_ERROR("zlib uncompression failed");
        return false;
    }
    out.Seek(static_cast<int32_t>(start), SEEK_ORIGIN_BEGIN);
    return true;
}
