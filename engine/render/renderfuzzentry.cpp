#include "engine/render/renderfuzzentry.h"

#include "engine/core/memorystream.h"
#include "engine/shaders/shaderdescriptor.h"
#include "engine/texture/image.h"
#include "engine/texture/jpegcodec.h"
#include "engine/texture/tgacodec.h"

namespace {

void Fill(cMemoryStream& stream, const uint8_t* data, size_t size) {
    stream.SetSize(0);
    if (size > 0)
        stream.Write(data, static_cast<uint32_t>(size > 0xFFFFFFFFu ? 0xFFFFFFFFu : size));
    stream.Seek(0, SEEK_ORIGIN_BEGIN);
}

} // namespace

int FuzzTgaReader(const uint8_t* data, size_t size) {
    cMemoryStream stream;
    Fill(stream, data, size);
    Image image;
    TgaCodec().Read(image, stream);
    return 0;
}

int FuzzJpegReader(const uint8_t* data, size_t size) {
    cMemoryStream stream;
    Fill(stream, data, size);
    Image image;
    JpegCodec().Read(image, stream);
    return 0;
}

int FuzzShaderReader(const uint8_t* data, size_t size) {
    cMemoryStream stream;
    Fill(stream, data, size);
    ShaderDescriptor description;
    if (!description.Read(stream, "fuzz"))
        return 0;
    cMemoryStream written;
    description.Write(written);
    written.Seek(0, SEEK_ORIGIN_BEGIN);
    ShaderDescriptor again;
    again.Read(written, "fuzz");
    return 0;
}
