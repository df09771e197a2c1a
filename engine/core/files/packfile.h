// Pack files: one file holding a resource group's tree. Layout (u32 little-endian, byte strings as u32
// length and bytes):
//   "RDFZ" | header method name | u32 H | H bytes of the stored header | u32 N | N entries of 20 bytes |
//   the entries' data blocks, back to back.
// The header, unpacked with its method, holds three string vectors: methods ("" first), types, names.
// An entry names its data block (absolute position, stored size) and the indexes of its type, name and
// method; a block is the archiver's output for the resource's bytes.
#pragma once

#include "engine/core/files/filestream.h"
#include "engine/core/files/serialize.h"
#include "engine/core/files/substream.h"
#include "engine/core/sharedptr.h"

#include <string>
#include <vector>

constexpr uint32_t PACK_MAGIC = 0x5A464452; // "RDFZ"
// Methods a header may list beyond those its entries use (a writer lists every method it knows).
constexpr uint32_t PACK_SPARE_METHODS = 16;
// Header bytes one string may take: its length field and a name as long as the longest path (260 bytes)
// of the system the content is written for.
constexpr uint32_t PACK_STRING_ROOM = 4 + 260;

// The most bytes an unpacked header may hold for entry_count entries: the three counts and room for a
// type and a name per entry and a method per entry and spare method.
uint64_t PackHeaderLimit(uint32_t entry_count);

// The index of a pack: the header vectors and the entries that passed every check.
struct cPackIndex {
    std::vector<std::string> m_methods;
    std::vector<std::string> m_types;
    std::vector<std::string> m_names;
    std::vector<cPackEntry> m_entries;
};

// Reads and checks the index of the pack in stream (from its start). A pack with a wrong magic, a header
// that is truncated or does not unpack, or an entry table longer than the file is refused: false, with a
// "Damaged pack file" error entry naming label, and an empty index. So is a pack whose header would unpack
// to more than PackHeaderLimit of its entry count, or lists more types or names than it has entries (or
// more methods than entries and PACK_SPARE_METHODS). A single entry whose indexes lie outside the vectors,
// whose name or type holds a NUL byte, whose block lies outside the file's data, or whose zlib block
// declares more than ZLIB_MAX_UNPACKED_SIZE is left out with an error entry; blocks may share bytes. No count is used
// for an allocation before it is checked.
bool ReadPackIndex(cStream& stream, const std::string& label, cPackIndex& index);

// The window of one pack entry. It shares ownership of the pack's file stream, so a resource that outlives
// its group never reads through a closed file; its reads are positioned, so windows onto one pack may be
// read from different threads.
class cPackEntryStream : public cSubStream {
public:
    cPackEntryStream(const cSharedPtr<cFileStream>& pack, uint32_t offset, uint32_t size)
        : cSubStream(*pack, offset, size), m_pack(pack) {}

    const cSharedPtr<cFileStream>& GetPack() const { return m_pack; }

private:
    cSharedPtr<cFileStream> m_pack;
};
