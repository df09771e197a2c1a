// cMemoryStream: a stream over a heap block holding the stream's bytes. The block grows at least twofold
// when the stream grows past it, so writing a stream piece by piece reallocates only now and then; an
// explicit size on an empty stream takes exactly that size, and size 0 frees the block.
#pragma once

#include "engine/core/files/stream.h"

#include <cstdint>

class cMemoryStream : public cStream {
public:
    cMemoryStream() = default;
    // Reads the whole source (seeked to its start); the own position is 0.
    explicit cMemoryStream(cStream& source);
    cMemoryStream(const cMemoryStream& other);
    cMemoryStream& operator=(const cMemoryStream&) = delete;
    ~cMemoryStream() override;

    bool IsEnd() override { return m_position == m_size; }
    uint32_t GetSize() override { return m_size; }
    // Resizes (new bytes are not initialised); the position is kept within it.
    void SetSize(uint32_t size) override;
    uint32_t Read(void* buffer, uint32_t count) override;
    // Grows the stream when the bytes pass its end.
    uint32_t Write(const void* buffer, uint32_t count) override;
    // The position is clamped to [0, size].
    uint32_t Seek(int32_t offset, int32_t origin) override;
    // Reads straight from the source into the block.
    void CopyFrom(cStream& source, uint32_t count) override;

    // Takes the whole of source, then seeks to the start.
    void ReadAllFrom(cStream& source);

    uint8_t* GetData() { return m_data; }
    // Gives the block, with the stream's bytes, to the caller, who frees it with std::free; the stream is
    // empty afterwards.
    uint8_t* TakeData();
    const uint8_t* GetData() const { return m_data; }

private:
    uint8_t* m_data = nullptr;
    uint32_t m_position = 0;
    uint32_t m_size = 0;
    uint32_t m_capacity = 0; // bytes of the block
};
