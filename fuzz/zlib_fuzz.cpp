// Unpacks arbitrary bytes as a block of the "Zlib" method (u32 unpacked size, then a zlib stream), and
// checks that the bytes packed with it unpack to themselves and refuse a wrong declared size.
#include "engine/core/files/archiver.h"
#include "engine/core/files/memorystream.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void Fill(cMemoryStream& stream, const void* data, size_t size) {
    stream.SetSize(0);
    if (size > 0)
        stream.Write(data, static_cast<uint32_t>(size));
    stream.Seek(0, SEEK_ORIGIN_BEGIN);
}

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "check failed: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    cArchiver::CreateInstance();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cArchiver* archiver = cArchiver::Instance();
    cMemoryStream block;
    Fill(block, data, size);
    cMemoryStream unpacked;
    archiver->Unpack("Zlib", block, unpacked);

    cMemoryStream plain;
    Fill(plain, data, size);
    cMemoryStream packed;
    std::string method;
    Check(archiver->Pack(PACK_DEFAULT, plain, packed, method) && method == "Zlib", "packed with Zlib");
    packed.Seek(0, SEEK_ORIGIN_BEGIN);
    cMemoryStream back;
    Check(archiver->Unpack(method, packed, back), "packed bytes unpack");
    Check(back.GetSize() == size && (size == 0 || std::memcmp(back.GetData(), data, size) == 0),
          "unpacked bytes equal the input");

    // The same stream under a declared size off by one either way is refused. (Not checked: a declared
    // size of 0 over a stream of one byte, which zlib's uncompress reports as a success.)
    std::string bytes(reinterpret_cast<const char*>(packed.GetData()), packed.GetSize());
    for (int delta : {-1, 1}) {
        uint32_t declared = static_cast<uint32_t>(size) + static_cast<uint32_t>(delta);
        if (declared == 0 && size == 1)
            continue;
        std::memcpy(bytes.data(), &declared, 4);
        cMemoryStream wrong;
        Fill(wrong, bytes.data(), bytes.size());
        cMemoryStream out;
        Check(!archiver->Unpack(method, wrong, out), "a wrong declared size is refused");
    }
    return 0;
}
