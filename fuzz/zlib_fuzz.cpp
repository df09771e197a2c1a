// Unpacks arbitrary bytes as a block of the "Zlib" method (u32 unpacked size, then a zlib stream).
#include "engine/core/archiver.h"
#include "engine/core/memorystream.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    cArchiver::CreateInstance();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cMemoryStream block;
    if (size > 0)
        block.Write(data, static_cast<uint32_t>(size));
    block.Seek(0, SEEK_ORIGIN_BEGIN);
    cMemoryStream unpacked;
    cArchiver::Instance()->Unpack("Zlib", block, unpacked);
    return 0;
}
