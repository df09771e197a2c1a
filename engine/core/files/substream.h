// cSubStream: a read-only window onto a stretch of another stream. When the source is a file stream
// every read is positioned, so threads reading different windows of one file never share a position,
// and the window keeps a read buffer of its own (up to SUB_STREAM_BUFFER_SIZE bytes, taken on the first
// small read), so small reads and seeks inside it cost no system call. Over any other source each read
// seeks the source and reads from it.
#pragma once

#include "engine/core/files/stream.h"

#include <cstdint>
#include <memory>

class cFileStream;

constexpr uint32_t SUB_STREAM_BUFFER_SIZE = 32 * 1024;

class cSubStream : public cStream {
public:
    // The source is not owned and must outlive the window.
    cSubStream(cStream& source, uint32_t offset, uint32_t size);
    ~cSubStream() override = default;

    bool IsEnd() override { return m_position == m_size; }
    uint32_t GetSize() override { return m_size; }
    void SetSize(uint32_t) override {}
    uint32_t Read(void* buffer, uint32_t count) override;
    uint32_t Write(const void*, uint32_t) override { return 0; }
    // The position is clamped to [0, size].
    uint32_t Seek(int32_t offset, int32_t origin) override;

    uint32_t GetOffset() const { return m_offset; }

private:
    // A read of count (> 0, within the window) from a file source, through the buffer.
    uint32_t ReadFile(uint8_t* out, uint32_t count);

    cStream* m_source;
    cFileStream* m_file_source; // the source when it is a file stream
    uint32_t m_offset;
    uint32_t m_position = 0;
    uint32_t m_size;
    std::unique_ptr<uint8_t[]> m_buffer;
    uint32_t m_buffer_start = 0;  // window position of the buffer's first byte
    uint32_t m_buffer_length = 0; // bytes it holds
};
