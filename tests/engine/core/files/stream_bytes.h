// Test helpers: memory streams from and to byte vectors.
#pragma once

#include "engine/core/files/memorystream.h"

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// The old content is dropped first, as a shorter fill would otherwise leave its tail, and the
// rewind lets the next read start at byte 0.
inline void FillStream(cMemoryStream& stream, const Bytes& bytes) {
    stream.SetSize(0);
    if (!bytes.empty())
        stream.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    stream.Seek(0, SEEK_ORIGIN_BEGIN);
}

inline void FillStream(cMemoryStream& stream, const std::string& text) {
    FillStream(stream, Bytes(text.begin(), text.end()));
}

// Copies the whole content wherever the position stands; a null buffer gives an empty vector.
inline Bytes StreamBytes(cMemoryStream& stream) {
    const uint8_t* data = stream.GetData();
    return data ? Bytes(data, data + stream.GetSize()) : Bytes();
}

inline std::string StreamText(cMemoryStream& stream) {
    const Bytes bytes = StreamBytes(stream);
    return std::string(bytes.begin(), bytes.end());
}
