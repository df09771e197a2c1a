// cSubStream: a read-only window onto a stretch of another stream. When the source is a file stream
// every read is positioned, so threads reading different windows of one file never share a position.
#pragma once

#include "engine/core/stream.h"

#include <cstdint>

class cFileStream;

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
    cStream* m_source;
    cFileStream* m_file_source; // the source when it is a file stream
    uint32_t m_offset;
    uint32_t m_position = 0;
    uint32_t m_size;
};
