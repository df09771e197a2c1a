#include "engine/texture/imagecodecregistry.h"

#include "engine/core/files/stream.h"
#include "engine/texture/image.h"
#include "engine/texture/jpegcodec.h"
#include "engine/texture/tgacodec.h"

#include <algorithm>

namespace {
ImageCodecRegistry* g_image_codecs = nullptr;
} // namespace

ImageCodecRegistry* ImageCodecRegistry::Instance() {
    return GetSingleton(g_image_codecs);
}
ImageCodecRegistry* ImageCodecRegistry::CreateInstance() {
    return CreateSingleton(g_image_codecs);
}

ImageCodecRegistry::ImageCodecRegistry() {
    Register("tga", new TgaCodec());
    Register("jpg", new JpegCodec());
}

ImageCodecRegistry::~ImageCodecRegistry() {
    for (ImageCodec* codec : m_codecs)
        delete codec;
    m_codecs.clear();
    m_extensions.clear();
    if (g_image_codecs == this)
        g_image_codecs = nullptr;
}

void ImageCodecRegistry::Register(const std::string& extension, ImageCodec* codec) {
    if (!codec || std::find(m_codecs.begin(), m_codecs.end(), codec) != m_codecs.end())
        return;
    m_codecs.push_back(codec);
    m_extensions[extension] = codec;
}

bool ImageCodecRegistry::Load(cStream& stream, Image& image, std::string* error, const std::string& extension) {
    if (error)
        error->clear();
    for (auto codec = m_codecs.rbegin(); codec != m_codecs.rend(); ++codec) {
        const uint32_t position = stream.Seek(0, SEEK_ORIGIN_CURRENT);
        if ((*codec)->Read(image, stream))
            return true;
        // The first codec that took the stream for its own format knows best why it failed.
        if (error && error->empty())
            *error = (*codec)->GetError();
        image = Image();
        stream.Seek(static_cast<int32_t>(position), SEEK_ORIGIN_BEGIN);
    }
    // When the codec of the file's own extension did not take it for its format, that is what is wrong.
    const auto own = m_extensions.find(extension);
    if (error && own != m_extensions.end() && own->second->GetError().empty())
        *error = "not a ." + extension + " picture";
    return false;
}
