#include "engine/core/files/packfile.h"

#include "engine/core/files/archiver.h"
#include "engine/core/files/memorystream.h"
#include "engine/core/files/substream.h"
#include "engine/core/files/zlibarchiver.h"
#include "engine/core/log/logger.h"

namespace {

bool Refuse(const std::string& label, const char* reason, cPackIndex& index) {
    QV_LOG_ERROR("Damaged pack file %s: %s", label.c_str(), reason);
    index = cPackIndex();
    return false;
}

bool HasNul(const std::string& text) {
    return text.find('\0') != std::string::npos;
}

// Reads a string vector of at most max_count strings straight from the header's block; false for more,
// or for a vector that runs past the block.
bool ReadBoundedStrings(std::vector<std::string>& values, uint32_t max_count, cMemoryStream& in) {
    values.clear();
    const uint8_t* data = in.GetData();
    const uint32_t size = in.GetSize();
    uint32_t at = in.Tell();
    auto read_u32 = [&](uint32_t& value) {
        if (size - at < 4)
            return false;
        value = DecodeU32(data + at);
        at += 4;
        return true;
    };
    uint32_t count = 0;
    if (!read_u32(count) || count > max_count || uint64_t(count) * 4 > size - at)
        return false;
    values.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t length = 0;
        if (!read_u32(length) || length > size - at) {
            values.clear();
            return false;
        }
        values.emplace_back(reinterpret_cast<const char*>(data + at), length);
        at += length;
    }
    in.Seek(static_cast<int32_t>(at), SEEK_ORIGIN_BEGIN);
    return true;
}

// A zlib block whose size field claims more than ZLIB_MAX_UNPACKED_SIZE; a block too short for its size
// field is left to fail when it is unpacked.
bool DeclaresTooMuch(cStream& stream, const cPackEntry& entry) {
    if (entry.m_size < 4)
        return false;
    uint32_t declared = 0;
    stream.Seek(static_cast<int32_t>(entry.m_position), SEEK_ORIGIN_BEGIN);
    return ReadU32(declared, stream) && declared > ZLIB_MAX_UNPACKED_SIZE;
}

} // namespace

uint64_t PackHeaderLimit(uint32_t entry_count) {
    return 12 + (uint64_t(entry_count) * 3 + PACK_SPARE_METHODS) * PACK_STRING_ROOM;
}

bool ReadPackIndex(cStream& stream, const std::string& label, cPackIndex& index) {
    index = cPackIndex();
    stream.Seek(0, SEEK_ORIGIN_BEGIN);
    uint32_t magic = 0;
    if (!ReadU32(magic, stream) || magic != PACK_MAGIC)
        return Refuse(label, "not a pack file", index);

    std::string header_method;
    uint32_t header_size = 0;
    if (!ReadString(header_method, stream) || !ReadU32(header_size, stream) || header_size > BytesLeft(stream))
        return Refuse(label, "truncated header", index);
    const uint32_t header_start = stream.Tell();

    // The entry table behind the header, bounded by the file and read in one piece.
    stream.Seek(static_cast<int32_t>(header_start + header_size), SEEK_ORIGIN_BEGIN);
    std::vector<cPackEntry> entries;
    if (!ReadPackEntries(entries, stream))
        return Refuse(label, "entry table runs past the end", index);
    const auto count = static_cast<uint32_t>(entries.size());
    const uint64_t data_start = stream.Tell();
    const uint64_t file_size = stream.GetSize();

    // The header holds at most the strings its entries can name; a larger one is refused before it is
    // unpacked.
    uint32_t unpacked_size = header_size;
    {
        cSubStream stored(stream, header_start, header_size);
        if (header_method == cZlibArchiver().GetName() && !ReadZlibBlockSize(stored, unpacked_size))
            return Refuse(label, "header does not unpack", index);
    }
    if (unpacked_size > PackHeaderLimit(count))
        return Refuse(label, "header larger than its entries need", index);
    cMemoryStream header;
    {
        cSubStream stored(stream, header_start, header_size);
        cArchiver* archiver = cArchiver::Instance();
        if (!archiver || !archiver->Unpack(header_method, stored, header))
            return Refuse(label, "header does not unpack", index);
    }
    header.Seek(0, SEEK_ORIGIN_BEGIN);
    if (!ReadBoundedStrings(index.m_methods, count + PACK_SPARE_METHODS, header) ||
        !ReadBoundedStrings(index.m_types, count, header) || !ReadBoundedStrings(index.m_names, count, header))
        return Refuse(label, "damaged header", index);

    index.m_entries.reserve(count);
    const std::string zlib_method = cZlibArchiver().GetName();
    for (uint32_t i = 0; i < count; ++i) {
        const cPackEntry& entry = entries[i];
        // Blocks may share or overlap bytes: every read of one is bounded by the file.
        const uint64_t end = uint64_t(entry.m_position) + entry.m_size;
        const char* fault = nullptr;
        if (entry.m_type >= index.m_types.size() || entry.m_name >= index.m_names.size() ||
            entry.m_method >= index.m_methods.size())
            fault = "index out of range";
        else if (HasNul(index.m_names[entry.m_name]) || HasNul(index.m_types[entry.m_type]))
            fault = "name holds a NUL byte";
        else if (entry.m_position < data_start || end > file_size)
            fault = "block outside the file";
        else if (index.m_methods[entry.m_method] == zlib_method && DeclaresTooMuch(stream, entry))
            fault = "block declares more bytes than an entry may hold";
        if (fault) {
            QV_LOG_ERROR("Damaged pack file %s: entry %u skipped: %s", label.c_str(), i, fault);
            continue;
        }
        index.m_entries.push_back(entry);
    }
    return true;
}
