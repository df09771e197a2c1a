/*
 * Feeds arbitrary bytes to the pack reader and to the record readers through a memory stream. Both
 * entry points load the stream with FillFuzzStream first and return 0 whatever the readers made of
 * the input.
 */
#include "engine/core/fuzzentry.h"

#include "engine/core/files/archiver.h"
#include "engine/core/files/memorystream.h"
#include "engine/core/files/packfile.h"
#include "engine/core/files/serialize.h"
#include "engine/core/files/substream.h"

void FillFuzzStream(cMemoryStream& stream, const uint8_t* data, size_t size) {
    // Emptying the stream first drops old bytes that a shorter input would otherwise leave behind.
    stream.SetSize(0);
    if (size > 0)
        stream.Write(data, static_cast<uint32_t>(size > 0xFFFFFFFFu ? 0xFFFFFFFFu : size));
    stream.Seek(0, SEEK_ORIGIN_BEGIN);
}

int FuzzPackReader(const uint8_t* data, size_t size) {
    cMemoryStream pack;
    FillFuzzStream(pack, data, size);
    cPackIndex index;
    cArchiver* archiver = cArchiver::Instance();
    // Without an archiver or a readable index there is nothing to unpack, which is a normal end of
    // the run.
    if (!archiver || !ReadPackIndex(pack, "fuzz", index))
        return 0;
    for (const cPackEntry& entry : index.m_entries) {
        cSubStream block(pack, entry.m_position, entry.m_size);
        cMemoryStream unpacked;
        // The result is ignored, so one refused entry does not keep the later ones from being
        // tried. The method number is used unchecked here and relies on ReadPackIndex for its
        // range.
        archiver->Unpack(index.m_methods[entry.m_method], block, unpacked);
    }
    return 0;
}

int FuzzRecordReaders(const uint8_t* data, size_t size) {
    cMemoryStream in;
    FillFuzzStream(in, data, size);
    std::string text;
    std::u16string wide;
    std::vector<uint32_t> u32s;
    std::vector<cNameValue> name_values;
    std::vector<std::string> strings;
    std::map<std::string, std::string> map;
    std::vector<cPackEntry> entries;
    // Each reader starts where the one before it stopped, so every reader meets every offset of the input.
    while (!in.IsEnd()) {
        const uint32_t before = in.Tell();
        ReadString(text, in);
        ReadWideString(wide, in);
        ReadU32Vector(u32s, in);
        ReadNameValueVector(name_values, in);
        ReadStringVector(strings, in);
        ReadStringMap(map, in);
        ReadPackEntries(entries, in);
        // When no reader consumed anything, skipping one byte keeps the loop moving towards the
        // end.
        if (in.Tell() == before)
            in.Seek(1, SEEK_ORIGIN_CURRENT);
    }
    return 0;
}
