/*
 * Reads the index of a pack file and checks it before handing it out. ReadPackIndex goes through
 * the stream in order: magic number, packed header with three string lists, entry table, then data
 * blocks. Damage to the structure goes through Refuse and rejects the whole file, while a bad
 * entry is logged and left out.
 */
#include "engine/core/packfile.h"

#include "engine/core/archiver.h"
#include "engine/core/logger.h"
#include "engine/core/memorystream.h"
#include "engine/core/substream.h"

#include <algorithm>

namespace {

bool Refuse(const std::string& label, const char* reason, cPackIndex& index) {
    QV_LOG_ERROR("Damaged pack file %s: %s", label.c_str(), reason);
    // Lists may already have been read into the index, so it is emptied before the failure is
    // returned.
    index = cPackIndex();
    return false;
}

bool HasNul(const std::string& text) {
    return text.find('\0') != std::string::npos;
}

} // namespace

bool ReadPackIndex(cStream& stream, const std::string& label, cPackIndex& index) {
    index = cPackIndex();
    stream.Seek(0, SEEK_ORIGIN_BEGIN);
    uint32_t magic = 0;
    if (!ReadU32(magic, stream) || magic != PACK_MAGIC)
        return Refuse(label, "not a pack file", index);

    std::string header_method;
    uint32_t header_size = 0;
    // The size is checked against the bytes left before it is used to bound the stored header.
    if (!ReadString(header_method, stream) || !ReadU32(header_size, stream) || header_size > BytesLeft(stream))
        return Refuse(label, "truncated header", index);
    const uint32_t header_start = stream.Tell();
    cMemoryStream header;
    {
        cSubStream stored(stream, header_start, header_size);
        cArchiver* archiver = cArchiver::Instance();
        if (!archiver || !archiver->Unpack(header_method, stored, header))
            return Refuse(label, "header does not unpack", index);
    }
    // The entry table follows the stored header directly; seeking there does not depend on where
    // unpacking left the stream.
    stream.Seek(static_cast<int32_t>(header_start + header_size), SEEK_ORIGIN_BEGIN);
    header.Seek(0, SEEK_ORIGIN_BEGIN);
    if (!ReadStringVector(index.m_methods, header) || !ReadStringVector(index.m_types, header) ||
        !ReadStringVector(index.m_names, header))
        return Refuse(label, "damaged header", index);

    std::vector<cPackEntry> entries;
    if (!ReadPackEntries(entries, stream))
        return Refuse(label, "entry table runs past the end", index);
    const uint64_t data_start = stream.Tell();
    const uint64_t file_size = stream.GetSize();

    // Blocks are checked in file order, so that an overlap is found against the block before it.
    std::vector<uint32_t> order(entries.size());
    for (uint32_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Entries at the same position keep their table order, so of two non-empty blocks there the
    // earlier entry wins.
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b) { return entries[a].m_position < entries[b].m_position; });
    std::vector<bool> keep(entries.size(), false);
    uint64_t covered_to = data_start;
    for (uint32_t i : order) {
        const cPackEntry& entry = entries[i];
        // Added in 64 bits, since position plus size can pass 2^32 and a wrapped end would look as
        // if it lay inside the file.
        const uint64_t end = uint64_t(entry.m_position) + entry.m_size;
        const char* fault = nullptr;
        // This test comes first because the next one uses the indices to look up names and types.
        if (entry.m_type >= index.m_types.size() || entry.m_name >= index.m_names.size() ||
            entry.m_method >= index.m_methods.size())
            fault = "index out of range";
        else if (HasNul(index.m_names[entry.m_name]) || HasNul(index.m_types[entry.m_type]))
            fault = "name holds a NUL byte";
        else if (entry.m_position < data_start || end > file_size)
            fault = "block outside the file";
        else if (entry.m_size != 0 && entry.m_position < covered_to)
            fault = "block overlaps another";
        if (fault) {
            QV_LOG_ERROR("Damaged pack file %s: entry %u skipped: %s", label.c_str(), i, fault);
            continue;
        }
        keep[i] = true;
        // Only kept, non-empty blocks move the limit. After a block at 100 of 50 bytes it is 150:
        // one at 120 is skipped, one at 150 is kept.
        if (entry.m_size != 0)
            covered_to = end;
    }
    // Kept entries go out in table order, not file order. Skipped ones leave no gap, so later
    // entries move down from the numbers used in the log.
    for (uint32_t i = 0; i < entries.size(); ++i)
        if (keep[i])
            index.m_entries.push_back(entries[i]);
    return true;
}
