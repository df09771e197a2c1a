// Field-by-field serialisation of the program's binary records over cStream.
//
// Every value is little-endian: u32/i32 and f32 as 4 bytes, a flag as 1 byte (0 or 1), a byte string as a
// u32 length and its bytes, a 16-bit string as a u32 unit count and its UTF-16LE units, a vector as a u32
// count and its elements, a map as a u32 pair count and its pairs in ascending key order.
//
// Readers have the form Read...(target, stream) and writers Write...(value, stream). A reader checks every
// count and length against the bytes left in the stream before it allocates or reads: a count the stream
// cannot supply ends the read with false and leaves the target empty (a number read short is 0). Writers
// return false when the stream took fewer bytes than given.
//
// Element records of the game are written and read by their own static functions, called per element:
//   static void T::Write(const T& element, cStream& out);
//   static bool T::Read(cStream& in, T& element);
// The records read inline here (the object state and the progress entry) are read into public members
// named after their fields (see the readers below).
#pragma once

#include "engine/core/files/stream.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The u32 stored little-endian in the four bytes at bytes.
inline uint32_t DecodeU32(const uint8_t* bytes) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

// Bytes between the stream's position and its end (0 when the position lies beyond the end).
uint32_t BytesLeft(cStream& stream);

bool WriteBytes(const void* data, uint32_t count, cStream& out);
// Reads exactly count bytes; false (nothing guaranteed about the buffer) on a short read.
bool ReadBytes(void* data, uint32_t count, cStream& in);

bool WriteU32(uint32_t value, cStream& out);
bool ReadU32(uint32_t& value, cStream& in);
bool WriteI32(int32_t value, cStream& out);
bool ReadI32(int32_t& value, cStream& in);
bool WriteF32(float value, cStream& out);
bool ReadF32(float& value, cStream& in);
bool WriteFlag(bool value, cStream& out);
// Any non-zero byte reads as true.
bool ReadFlag(bool& value, cStream& in);

bool WriteString(const std::string& value, cStream& out);
// Replaces the string's content with exactly the length read.
bool ReadString(std::string& value, cStream& in);
bool WriteWideString(const std::u16string& value, cStream& out);
bool ReadWideString(std::u16string& value, cStream& in);

// Reads a u32 count and checks that count elements of at least min_element_size bytes each fit into the
// bytes left.
bool ReadCount(uint32_t& count, uint32_t min_element_size, cStream& in);

// One entry of a pack file's entry table: five u32 fields, 20 bytes.
struct cPackEntry {
    uint32_t m_position = 0; // absolute position of the data block in the file
    uint32_t m_size = 0;     // stored size of the data block
    uint32_t m_type = 0;     // index into the types vector
    uint32_t m_name = 0;     // index into the names vector
    uint32_t m_method = 0;   // index into the methods vector
};
constexpr uint32_t PACK_ENTRY_SIZE = 20;

// An element of the name-value vector.
struct cNameValue {
    std::string m_name;
    uint32_t m_value = 0;
};

bool WriteU32Vector(const std::vector<uint32_t>& values, cStream& out);
bool ReadU32Vector(std::vector<uint32_t>& values, cStream& in);
bool WriteI32Vector(const std::vector<int32_t>& values, cStream& out);
bool ReadI32Vector(std::vector<int32_t>& values, cStream& in);
bool WriteNameValueVector(const std::vector<cNameValue>& values, cStream& out);
bool ReadNameValueVector(std::vector<cNameValue>& values, cStream& in);
bool WriteStringVector(const std::vector<std::string>& values, cStream& out);
bool ReadStringVector(std::vector<std::string>& values, cStream& in);
bool WriteStringMap(const std::map<std::string, std::string>& values, cStream& out);
// The first pair of a repeated key stays.
bool ReadStringMap(std::map<std::string, std::string>& values, cStream& in);
bool WritePackEntries(const std::vector<cPackEntry>& entries, cStream& out);
bool ReadPackEntries(std::vector<cPackEntry>& entries, cStream& in);

// Vector of records with their own T::Write / T::Read. min_size is the smallest encoding of one record:
// the count is checked against the bytes left before the vector is sized.
template <class T> bool WriteRecordVector(const std::vector<T>& values, cStream& out) {
    bool ok = WriteU32(static_cast<uint32_t>(values.size()), out);
    for (const T& value : values)
        T::Write(value, out);
    return ok;
}
template <class T> bool ReadRecordVector(std::vector<T>& values, uint32_t min_size, cStream& in) {
    uint32_t count = 0;
    if (!ReadCount(count, min_size, in)) {
        values.clear();
        return false;
    }
    values.resize(count);
    for (T& value : values) {
        if (!T::Read(in, value)) {
            values.clear();
            return false;
        }
    }
    return true;
}

// Vector of progress entries, each read and written by the record's own T::Read / T::Write (the game's
// ProgressEntry: i32 kind, name string, text string, i32 value; at least 16 bytes).
template <class T> bool WriteProgressEntryVector(const std::vector<T>& values, cStream& out) {
    return WriteRecordVector(values, out);
}
template <class T> bool ReadProgressEntryVector(std::vector<T>& values, cStream& in) {
    return ReadRecordVector(values, 16, in);
}

// Vector of object states, each read and written by the record's own T::Read / T::Write (the game's
// ObjectState: name string, 1 byte enabled, 1 byte visible, f32 fade, u32 state; at least 14 bytes).
template <class T> bool WriteFlagEntryVector(const std::vector<T>& values, cStream& out) {
    return WriteRecordVector(values, out);
}
template <class T> bool ReadFlagEntryVector(std::vector<T>& values, cStream& in) {
    return ReadRecordVector(values, 14, in);
}

// Map of name to a record with its own T::Write / T::Read (the saved location states).
template <class T> bool WriteLocationStateMap(const std::map<std::string, T>& values, cStream& out) {
    bool ok = WriteU32(static_cast<uint32_t>(values.size()), out);
    for (const auto& [key, value] : values) {
        ok = WriteString(key, out) && ok;
        T::Write(value, out);
    }
    return ok;
}
template <class T> bool ReadLocationStateMap(std::map<std::string, T>& values, cStream& in) {
    values.clear();
    uint32_t count = 0;
    if (!ReadCount(count, 4, in))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        std::string key;
        T value;
        if (!ReadString(key, in) || !T::Read(in, value)) {
            values.clear();
            return false;
        }
        values.emplace(std::move(key), std::move(value));
    }
    return true;
}

// Vector of records with their own T::Write / T::Read; each record takes at least one byte.
template <class T> bool WriteLocationStateVector(const std::vector<T>& values, cStream& out) {
    return WriteRecordVector(values, out);
}
template <class T> bool ReadLocationStateVector(std::vector<T>& values, cStream& in) {
    return ReadRecordVector(values, 1, in);
}

// Vector of the animation states of a scene model, each written by write_state(state, out) as name string,
// u32 first frame, u32 last frame, 1 byte loop, f32 speed.
template <class T, class WriteState>
bool WriteAnimationStateVector(const std::vector<T>& values, cStream& out, WriteState write_state) {
    bool ok = WriteU32(static_cast<uint32_t>(values.size()), out);
    for (const T& value : values)
        write_state(value, out);
    return ok;
}
