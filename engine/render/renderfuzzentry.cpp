#include "engine/render/renderfuzzentry.h"

#include "engine/core/fuzzentry.h"
#include "engine/core/memorystream.h"
#include "engine/shaders/shaderdescriptor.h"
#include "engine/texture/image.h"
#include "engine/texture/jpegcodec.h"
#include "engine/texture/tgacodec.h"

int FuzzTgaReader(const uint8_t* data, size_t size) {
    cMemoryStream stream;
    FillFuzzStream(stream, data, size);
    Image image;
    TgaCodec().Read(image, stream);
    return 0;
}

int FuzzJpegReader(const uint8_t* data, size_t size) {
    cMemoryStream stream;
    FillFuzzStream(stream, data, size);
    Image image;
    JpegCodec().Read(image, stream);
    return 0;
}

int FuzzShaderReader(const uint8_t* data, size_t size) {
    cMemoryStream stream;
    FillFuzzStream(stream, data, size);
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
