/*
 * Turns values into little-endian bytes on a cStream and back. The bytes carry no type marks, so
 * readers must be called in the order of the writers that produced them. Transfers funnel through
 * WriteBytes and ReadBytes, which report a short transfer as false, and the readers of strings,
 * vectors and maps first pass ReadCount, which weighs the stored count against the bytes left
 * before memory is sized by it. The only state shared between calls is the stream's position, and
 * a failed read does not move it back.
 */
#include "engine/core/files/serialize.h"

#include <cstring>

uint32_t BytesLeft(cStream& stream) {
    const uint32_t size = stream.GetSize();
    const uint32_t position = stream.Tell();
    // The test comes before the unsigned subtraction: a position past the end would otherwise wrap
    // to a huge remainder, and ReadCount would accept counts the stream cannot supply.
    return position < size ? size - position : 0;
}

bool WriteBytes(const void* data, uint32_t count, cStream& out) {
    // An empty string or vector succeeds here without touching the stream, so its data pointer,
    // which may be null for a vector, is not passed on.
    if (count == 0)
        return true;
    return out.Write(data, count) == count;
}

bool ReadBytes(void* data, uint32_t count, cStream& in) {
    if (count == 0)
        return true;
    return in.Read(data, count) == count;
}

bool WriteU32(uint32_t value, cStream& out) {
    // Shifts fix the byte order whatever the host's is: 0x5A464452 goes out as 52 44 46 5A.
    const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    return WriteBytes(bytes, 4, out);
}

bool ReadU32(uint32_t& value, cStream& in) {
    uint8_t bytes[4];
    if (!ReadBytes(bytes, 4, in)) {
        value = 0;
        return false;
    }
    // Each byte is widened before its shift; as a promoted int, a top byte of 0x80 or more would
    // be shifted into the sign bit.
    value = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
    return true;
}

bool WriteI32(int32_t value, cStream& out) {
    return WriteU32(static_cast<uint32_t>(value), out);
}

bool ReadI32(int32_t& value, cStream& in) {
    uint32_t bits = 0;
    const bool ok = ReadU32(bits, in);
    value = static_cast<int32_t>(bits);
    return ok;
}

bool WriteF32(float value, cStream& out) {
    uint32_t bits;
    // Copies the bit pattern instead of converting the number, so 1.0f is stored as 0x3F800000.
    std::memcpy(&bits, &value, 4);
    return WriteU32(bits, out);
}

bool ReadF32(float& value, cStream& in) {
    uint32_t bits = 0;
    // On a short read bits is 0, which makes value 0.0f.
    const bool ok = ReadU32(bits, in);
    std::memcpy(&value, &bits, 4);
    return ok;
}

bool WriteFlag(bool value, cStream& out) {
    const uint8_t byte = value ? 1 : 0;
    return WriteBytes(&byte, 1, out);
}

bool ReadFlag(bool& value, cStream& in) {
    uint8_t byte = 0;
    const bool ok = ReadBytes(&byte, 1, in);
    value = ok && byte != 0;
    return ok;
}

bool ReadCount(uint32_t& count, uint32_t min_element_size, cStream& in) {
    if (!ReadU32(count, in))
        return false;
    // The product is taken in 64 bits: a count of 0x40000000 with 4-byte elements needs
    // 0x100000000 bytes, which 32 bits would wrap to 0 and let pass. The count's own four bytes
    // are already consumed, so only the elements are weighed.
    const uint64_t needed = uint64_t(count) * min_element_size;
    if (needed > BytesLeft(in)) {
        count = 0;
        return false;
    }
    return true;
}

bool WriteString(const std::string& value, cStream& out) {
    const uint32_t length = static_cast<uint32_t>(value.size());
    // The bytes are written only if the length went out.
    return WriteU32(length, out) && WriteBytes(value.data(), length, out);
}

bool ReadString(std::string& value, cStream& in) {
    uint32_t length = 0;
    // With an element size of 1 the count is the byte length, so the resize below never exceeds
    // what the stream still reports.
    if (!ReadCount(length, 1, in)) {
        value.clear();
        return false;
    }
    value.resize(length);
    if (!ReadBytes(value.data(), length, in)) {
        value.clear();
        return false;
    }
    return true;
}

bool WriteWideString(const std::u16string& value, cStream& out) {
    const uint32_t count = static_cast<uint32_t>(value.size());
    if (!WriteU32(count, out))
        return false;
    // Units are split low byte first into one buffer, so the text goes out in a single write:
    // 0x0416 becomes 16 04.
    std::string bytes(size_t(count) * 2, '\0');
    for (uint32_t i = 0; i < count; ++i) {
        bytes[2 * i] = static_cast<char>(value[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(value[i] >> 8);
    }
    return WriteBytes(bytes.data(), count * 2, out);
}

bool ReadWideString(std::u16string& value, cStream& in) {
    value.clear();
    uint32_t count = 0;
    // Two bytes per unit have been checked against a 32-bit remainder, so count * 2 below cannot
    // overflow. Units are rebuilt one by one without checking surrogate pairs.
    if (!ReadCount(count, 2, in))
        return false;
    std::string bytes(size_t(count) * 2, '\0');
    if (!ReadBytes(bytes.data(), count * 2, in))
        return false;
    value.resize(count);
    for (uint32_t i = 0; i < count; ++i)
        value[i] = static_cast<char16_t>(uint8_t(bytes[2 * i]) | uint8_t(bytes[2 * i + 1]) << 8);
    return true;
}

namespace {

// A u32 count and 4-byte numbers, each read and written by the given functions.
template <class T> bool WriteNumberVector(const std::vector<T>& values, cStream& out, bool (*write)(T, cStream&)) {
    bool ok = WriteU32(static_cast<uint32_t>(values.size()), out);
    // The write stands before "&& ok" so that it still runs after an earlier failure; ok only
    // remembers that one happened. The other container writers use the same order.
    for (const T value : values)
        ok = write(value, out) && ok;
    return ok;
}

// Both arguments must agree on T, so the reader passed in has to take exactly the vector's element
// type.
template <class T> bool ReadNumberVector(std::vector<T>& values, cStream& in, bool (*read)(T&, cStream&)) {
    uint32_t count = 0;
    if (!ReadCount(count, 4, in)) {
        values.clear();
        return false;
    }
    values.resize(count);
    for (T& value : values) {
        if (!read(value, in)) {
            // An element that fails drops those already read, so a caller never sees a half-filled
            // vector.
            values.clear();
            return false;
        }
    }
    return true;
}

} // namespace

bool WriteU32Vector(const std::vector<uint32_t>& values, cStream& out) {
    return WriteNumberVector(values, out, &WriteU32);
}

bool ReadU32Vector(std::vector<uint32_t>& values, cStream& in) {
    return ReadNumberVector(values, in, &ReadU32);
}

bool WriteI32Vector(const std::vector<int32_t>& values, cStream& out) {
    return WriteNumberVector(values, out, &WriteI32);
}

bool ReadI32Vector(std::vector<int32_t>& values, cStream& in) {
    return ReadNumberVector(values, in, &ReadI32);
}

bool WriteNameValueVector(const std::vector<cNameValue>& values, cStream& out) {
    // Within one element a failed name skips its value, but the loop still goes on to the next
    // element.
    bool ok = WriteU32(static_cast<uint32_t>(values.size()), out);
    for (const cNameValue& value : values)
        ok = WriteString(value.m_name, out) && WriteU32(value.m_value, out) && ok;
    return ok;
}

bool ReadNameValueVector(std::vector<cNameValue>& values, cStream& in) {
    uint32_t count = 0;
    // The smallest element is 8 bytes, the length field of an empty name and the value: with 20
    // bytes left, a count of 3 is refused. Longer names are checked again by ReadString.
    if (!ReadCount(count, 8, in)) {
        values.clear();
        return false;
    }
    values.resize(count);
    for (cNameValue& value : values) {
        if (!ReadString(value.m_name, in) || !ReadU32(value.m_value, in)) {
            values.clear();
            return false;
        }
    }
    return true;
}

bool WriteStringVector(const std::vector<std::string>& values, cStream& out) {
    bool ok = WriteU32(static_cast<uint32_t>(values.size()), out);
    for (const std::string& value : values)
        ok = WriteString(value, out) && ok;
    return ok;
}

bool ReadStringVector(std::vector<std::string>& values, cStream& in) {
    uint32_t count = 0;
    // Four bytes is an empty string's length field, the least an element can take.
    if (!ReadCount(count, 4, in)) {
        values.clear();
        return false;
    }
    values.resize(count);
    for (std::string& value : values) {
        if (!ReadString(value, in)) {
            values.clear();
            return false;
        }
    }
    return true;
}

bool WriteStringMap(const std::map<std::string, std::string>& values, cStream& out) {
    bool ok = WriteU32(static_cast<uint32_t>(values.size()), out);
    for (const auto& [key, value] : values)
        ok = WriteString(key, out) && WriteString(value, out) && ok;
    return ok;
}

bool ReadStringMap(std::map<std::string, std::string>& values, cStream& in) {
    values.clear();
    uint32_t count = 0;
    // A pair takes at least two length fields, hence 8.
    if (!ReadCount(count, 8, in))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        std::string key, value;
        if (!ReadString(key, in) || !ReadString(value, in)) {
            values.clear();
            return false;
        }
        // A repeated key is read in full but not inserted, so the position stays right while the
        // map ends up with fewer pairs than count.
        values.emplace(std::move(key), std::move(value));
    }
    return true;
}

bool WritePackEntries(const std::vector<cPackEntry>& entries, cStream& out) {
    bool ok = WriteU32(static_cast<uint32_t>(entries.size()), out);
    for (const cPackEntry& entry : entries)
        ok = WriteU32(entry.m_position, out) && WriteU32(entry.m_size, out) && WriteU32(entry.m_type, out) &&
             WriteU32(entry.m_name, out) && WriteU32(entry.m_method, out) && ok;
    return ok;
}

bool ReadPackEntries(std::vector<cPackEntry>& entries, cStream& in) {
    uint32_t count = 0;
    entries.clear();
    if (!ReadCount(count, PACK_ENTRY_SIZE, in))
        return false;
    // The table is read in one piece and taken apart in memory.
    std::vector<uint8_t> table(size_t(count) * PACK_ENTRY_SIZE);
    // ReadCount has bounded the table by the bytes left, so its size fits the cast to 32 bits.
    // entries is still empty here, and stays so if the read falls short.
    if (!ReadBytes(table.data(), static_cast<uint32_t>(table.size()), in))
        return false;
    entries.resize(count);
    const uint8_t* field = table.data();
    for (cPackEntry& entry : entries) {
        // The offsets follow the field order of WritePackEntries; a change to one must be made in
        // the other and in PACK_ENTRY_SIZE. The values are taken as they are: ReadPackIndex checks
        // them against the vectors and the file.
        entry.m_position = DecodeU32(field);
        entry.m_size = DecodeU32(field + 4);
        entry.m_type = DecodeU32(field + 8);
        entry.m_name = DecodeU32(field + 12);
        entry.m_method = DecodeU32(field + 16);
        field += PACK_ENTRY_SIZE;
    }
    return true;
}
