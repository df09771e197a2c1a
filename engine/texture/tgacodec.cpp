#include "engine/texture/tgacodec.h"

#include "engine/core/files/serialize.h"
#include "engine/texture/image.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t HEADER_SIZE = 18;
constexpr uint8_t DESCRIPTOR_TOP_LEFT = 0x20;

struct TgaHeader {
    uint8_t id_length = 0;
    uint8_t colour_map_type = 0;
    uint8_t image_type = 0;
    uint16_t colour_map_first = 0;
    uint16_t colour_map_length = 0;
    uint8_t colour_map_entry_bits = 0;
    uint16_t x_origin = 0;
    uint16_t y_origin = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t pixel_depth = 0;
    uint8_t descriptor = 0;
};

uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

void PutU16(uint8_t* p, uint32_t value) {
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
}

TgaHeader ParseHeader(const uint8_t* b) {
    TgaHeader h;
    h.id_length = b[0];
    h.colour_map_type = b[1];
    h.image_type = b[2];
    h.colour_map_first = U16(b + 3);
    h.colour_map_length = U16(b + 5);
    h.colour_map_entry_bits = b[7];
    h.x_origin = U16(b + 8);
    h.y_origin = U16(b + 10);
    h.width = U16(b + 12);
    h.height = U16(b + 14);
    h.pixel_depth = b[16];
    h.descriptor = b[17];
    return h;
}

// Expands run-length packets into exactly count pixels of bytes each; false when the data ends first.
bool Unpack(const std::vector<uint8_t>& packed, uint64_t count, uint32_t bytes, std::vector<uint8_t>& out) {
    out.resize(count * bytes);
    size_t in = 0;
    uint64_t done = 0;
    while (done < count) {
        if (in >= packed.size())
            return false;
        const uint8_t header = packed[in++];
        const uint64_t run = std::min<uint64_t>((header & 0x7F) + 1, count - done);
        uint8_t* target = out.data() + done * bytes;
        if (header & 0x80) {
            if (packed.size() - in < bytes)
                return false;
            for (uint64_t i = 0; i < run; ++i)
                std::memcpy(target + i * bytes, &packed[in], bytes);
            in += bytes;
        } else {
            // Pixels the cut packet holds beyond the count are skipped with it.
            const uint64_t stored = (header & 0x7F) + 1;
            if (packed.size() - in < run * bytes)
                return false;
            std::memcpy(target, &packed[in], run * bytes);
            in += std::min<uint64_t>(stored * bytes, packed.size() - in);
        }
        done += run;
    }
    return true;
}

// A 16-bit value as red, green, blue and alpha: five bits a channel; bit 15 is the alpha bit when the file
// counts one, otherwise the pixel is opaque.
void Spread16(uint32_t v, bool alpha_bit, uint8_t* out) {
    out[0] = static_cast<uint8_t>(((v >> 10) & 31) * 8);
    out[1] = static_cast<uint8_t>(((v >> 5) & 31) * 8);
    out[2] = static_cast<uint8_t>((v & 31) * 8);
    out[3] = !alpha_bit || (v & 0x8000) ? 255 : 0;
}

// File pixels into the image's channel order: blue and red change places (in place for 24 and 32 bits),
// 16-bit pixels spread into 32 bits.
void Convert(std::vector<uint8_t>& pixels, uint32_t depth, bool alpha_bit) {
    if (depth == 24 || depth == 32) {
        const uint32_t bytes = depth / 8;
        for (size_t i = 0; i + bytes <= pixels.size(); i += bytes)
            std::swap(pixels[i], pixels[i + 2]);
        return;
    }
    if (depth != 16)
        return;
    const size_t count = pixels.size() / 2;
    std::vector<uint8_t> wide(count * 4);
    for (size_t i = 0; i < count; ++i)
        Spread16(U16(&pixels[i * 2]), alpha_bit, &wide[i * 4]);
    pixels.swap(wide);
}

// A colour map turned into image pixels: one entry of bytes per index, indexes below the first entry or
// past the last giving zero bytes.
struct ColourMap {
    uint32_t first = 0;
    uint32_t depth = 0; // of the image: 8 for a map of grey entries, else 24 or 32
    std::vector<uint8_t> entries;

    uint32_t Bytes() const { return depth / 8; }
    uint32_t Count() const { return static_cast<uint32_t>(entries.size() / Bytes()); }
};

// Reads count entries of entry_bits (15, 16, 24 or 32) each; false for another entry size.
bool ReadColourMap(ColourMap& map, const TgaHeader& header, cStream& stream) {
    const uint32_t bits = header.colour_map_entry_bits;
    if (bits != 15 && bits != 16 && bits != 24 && bits != 32)
        return false;
    const uint32_t entry_bytes = (bits + 7) / 8;
    std::vector<uint8_t> stored(static_cast<size_t>(header.colour_map_length) * entry_bytes);
    if (!ReadBytes(stored.data(), static_cast<uint32_t>(stored.size()), stream))
        return false;
    map.first = header.colour_map_first;
    if (bits == 24 || bits == 32) {
        Convert(stored, bits, false);
        map.depth = bits;
        map.entries.swap(stored);
    } else {
        map.depth = 32;
        map.entries.resize(static_cast<size_t>(header.colour_map_length) * 4);
        const bool alpha_bit = bits == 16 && (header.descriptor & 0x0F) != 0;
        for (size_t i = 0; i < header.colour_map_length; ++i)
            Spread16(U16(&stored[i * 2]), alpha_bit, &map.entries[i * 4]);
    }
    // A map of grey entries (as 8-bit pictures are written) gives an 8-bit image.
    if (map.depth == 24) {
        bool grey = true;
        for (size_t i = 0; grey && i < map.entries.size(); i += 3)
            grey = map.entries[i] == map.entries[i + 1] && map.entries[i] == map.entries[i + 2];
        if (grey) {
            std::vector<uint8_t> values(map.entries.size() / 3);
            for (size_t i = 0; i < values.size(); ++i)
                values[i] = map.entries[i * 3];
            map.entries.swap(values);
            map.depth = 8;
        }
    }
    return true;
}

// Index pixels of index_bytes each (1 or 2) into the map's colours.
std::vector<uint8_t> ApplyColourMap(const std::vector<uint8_t>& indexes, uint32_t index_bytes, const ColourMap& map) {
    const size_t count = indexes.size() / index_bytes;
    const uint32_t bytes = map.Bytes();
    std::vector<uint8_t> out(count * bytes);
    for (size_t i = 0; i < count; ++i) {
        const uint32_t index = index_bytes == 1 ? indexes[i] : U16(&indexes[i * 2]);
        if (index >= map.first && index - map.first < map.Count())
            std::memcpy(&out[i * bytes], &map.entries[(index - map.first) * bytes], bytes);
    }
    return out;
}

} // namespace

bool TgaCodec::Fail(const char* reason) {
    m_error = reason;
    return false;
}

bool TgaCodec::Read(Image& image, cStream& stream) {
    image = Image();
    m_error.clear();
    uint8_t bytes[HEADER_SIZE];
    if (BytesLeft(stream) < HEADER_SIZE || !ReadBytes(bytes, HEADER_SIZE, stream))
        return Fail("shorter than a TGA header");
    const TgaHeader header = ParseHeader(bytes);

    const uint32_t depth = header.pixel_depth;
    if (depth != 8 && depth != 16 && depth != 24 && depth != 32)
        return Fail("not a TGA picture of 8, 16, 24 or 32 bits");
    const uint64_t count = uint64_t{header.width} * header.height;
    if (header.width > TGA_MAX_SIDE || header.height > TGA_MAX_SIDE || count > IMAGE_MAX_PIXELS)
        return Fail("TGA picture larger than a texture can be");
    // A colour-mapped picture (types 1 and 9) with a map has its pixels looked up in it; other files skip
    // the map.
    const bool mapped =
        header.colour_map_type == 1 && (header.image_type & 0x07) == 1 && header.colour_map_length > 0 && depth <= 16;
    const uint32_t map_size = header.colour_map_length * ((header.colour_map_entry_bits + 7u) / 8u);
    if (header.id_length + map_size > BytesLeft(stream))
        return Fail("TGA file ends in its colour map");
    stream.Seek(header.id_length, SEEK_ORIGIN_CURRENT);
    ColourMap map;
    if (mapped && !ReadColourMap(map, header, stream))
        return Fail("TGA colour map of an unknown entry size");
    if (!mapped)
        stream.Seek(static_cast<int32_t>(map_size), SEEK_ORIGIN_CURRENT);

    const uint32_t file_bytes = depth / 8;
    const uint64_t size = count * file_bytes;
    const uint32_t data_size = BytesLeft(stream);
    const bool packed = (header.image_type & 0x08) != 0;
    // Before anything is allocated: raw pixels must all be there, and packets hold at most 128 pixels.
    if ((!packed && data_size < size) || (packed && data_size < (count + 127) / 128 * (1 + file_bytes)))
        return Fail("TGA pixel data ends early");

    std::vector<uint8_t> data(packed ? data_size : size);
    if (!ReadBytes(data.data(), static_cast<uint32_t>(data.size()), stream))
        return Fail("TGA pixel data cannot be read");
    if (packed) {
        std::vector<uint8_t> pixels;
        if (!Unpack(data, count, file_bytes, pixels))
            return Fail("TGA pixel data ends early");
        data.swap(pixels);
    }

    if (count == 0)
        return true;
    // The read bytes become the image's pixels.
    if (mapped) {
        data = ApplyColourMap(data, file_bytes, map);
        image.m_depth = map.depth;
    } else {
        Convert(data, depth, (header.descriptor & 0x0F) != 0);
        image.m_depth = depth == 16 ? 32 : depth;
    }
    image.m_width = header.width;
    image.m_height = header.height;
    image.m_pixels.swap(data);
    if (header.descriptor & DESCRIPTOR_TOP_LEFT)
        image.FlipVertical();
    return true;
}

bool TgaCodec::Write(const Image& image, cStream& stream) {
    if (image.IsEmpty() || image.m_width > 0xFFFF || image.m_height > 0xFFFF)
        return false;
    if (image.m_depth != 8 && image.m_depth != 24 && image.m_depth != 32)
        return false;
    const bool grey = image.m_depth == 8;
    uint8_t header[HEADER_SIZE] = {};
    header[1] = grey ? 1 : 0;
    header[2] = grey ? 1 : 2;
    PutU16(header + 5, grey ? 256 : 0);
    header[7] = grey ? 24 : 0;
    PutU16(header + 12, image.m_width);
    PutU16(header + 14, image.m_height);
    header[16] = static_cast<uint8_t>(image.m_depth);
    header[17] = DESCRIPTOR_TOP_LEFT;
    if (!WriteBytes(header, HEADER_SIZE, stream))
        return false;
    if (grey) {
        uint8_t map[256 * 3];
        for (uint32_t i = 0; i < 256; ++i)
            map[i * 3] = map[i * 3 + 1] = map[i * 3 + 2] = static_cast<uint8_t>(i);
        if (!WriteBytes(map, sizeof(map), stream))
            return false;
    }
    // Top-down: the picture's top row (the image's last) comes first.
    const uint32_t bytes = image.BytesPerPixel();
    std::vector<uint8_t> row(static_cast<size_t>(image.m_width) * bytes);
    for (uint32_t y = image.m_height; y-- > 0;) {
        const uint8_t* in = image.Row(y);
        if (grey) {
            std::memcpy(row.data(), in, row.size());
        } else {
            for (size_t i = 0; i < row.size(); i += bytes) {
                row[i] = in[i + 2];
                row[i + 1] = in[i + 1];
                row[i + 2] = in[i];
                if (bytes == 4)
                    row[i + 3] = in[i + 3];
            }
        }
        if (!WriteBytes(row.data(), static_cast<uint32_t>(row.size()), stream))
            return false;
    }
    return true;
}
