// cZlibArchiver: the archiver method "Zlib". Its block is the u32 size of the unpacked data followed by a
// zlib stream of them.
#pragma once

#include "engine/core/files/archiver.h"

#include <cstdint>

class cZlibArchiver : public cArchiverMethod {
public:
    const char* GetName() const override { return "Zlib"; }
    bool Compress(cStream& in, cStream& out) override;
    // Fails when the block is shorter than its size field, declares more than ZLIB_MAX_UNPACKED_SIZE, the
    // stream is damaged or it does not unpack to exactly the size it declares. A memory stream as out whose position is
    // its end receives the bytes unpacked straight into its block; a memory stream as in is read from its block.
    bool Uncompress(cStream& in, cStream& out) override;
};

// The most bytes a block may declare, whatever its length: more than the largest picture a texture can
// hold needs as an uncompressed file, and little enough that a small file cannot claim more memory than a
// screen's content. Writers store larger data raw.
constexpr uint32_t ZLIB_MAX_UNPACKED_SIZE = 32u << 20;

// The most bytes a zlib stream of a given length can unpack to (deflate's maximal ratio); larger declared
// sizes are refused before anything is allocated.
uint64_t ZlibMaxUnpackedSize(uint32_t stream_size);

// The unpacked size a zlib block declares in its first four bytes, read from the block's start (its
// position is put back); false when the block is shorter than its size field.
bool ReadZlibBlockSize(cStream& block, uint32_t& size);
