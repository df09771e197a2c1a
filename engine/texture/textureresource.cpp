/*
 * Turns the bytes of a "texture" resource into a decoded picture and a texture entry that share
 * one Image. RegisterType also installs the two functions through which image-based textures fetch
 * these pictures, so it needs the resource manager to exist and must run before such textures are
 * built.
 */
#include "engine/texture/textureresource.h"

#include "engine/core/files/memorystream.h"
#include "engine/core/log/logger.h"
#include "engine/core/resources/resourcemanager.h"
#include "engine/render/videosettings.h"
#include "engine/texture/image.h"
#include "engine/texture/imagecodecregistry.h"
#include "engine/texture/texture2d_d3d7.h"
#include "engine/texture/textureentry.h"

#include <cctype>
#include <memory>
#include <string>

namespace {

cResource* AcquireTextureResource(const std::string& name, bool report_missing) {
    cResourceManager* manager = cResourceManager::Instance();
    if (!manager)
        return nullptr;
    return report_missing ? manager->GetTexture(name) : manager->GetIfPresent<TextureResource>(name);
}

const Image* ImageOfTextureResource(const cResource* resource) {
    // The cast is unchecked: the resource must be a non-null TextureResource. The result is null
    // while nothing is loaded.
    return static_cast<const TextureResource*>(resource)->m_image;
}

// The extension of a loose file's name, in lower case; empty for a pack entry.
std::string ExtensionOf(const std::string& path) {
    const size_t dot = path.rfind('.');
    // A separator after the last dot means the dot belongs to a folder: "a.b/wood" has no
    // extension.
    if (dot == std::string::npos || path.find_first_of("\\/", dot) != std::string::npos)
        return {};
    std::string extension = path.substr(dot + 1);
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

} // namespace

void TextureResource::RegisterType() {
    cResourceManager* manager = cResourceManager::Instance();
    if (!manager)
        return;
    manager->RegisterType(TYPE_NAME, &TextureResource::Create);
    manager->RegisterExtension("tga", TYPE_NAME);
    manager->RegisterExtension("jpg", TYPE_NAME);
    TextureImages().acquire = &AcquireTextureResource;
    TextureImages().image = &ImageOfTextureResource;
}

TextureResource::TextureResource(const std::string& name, const cResourceSource& source)
    : cTypedResource(name, source) {}

bool TextureResource::Load() {
    // A repeated load starts from nothing, so a failed one leaves no old picture or entry behind.
    Unload();
    // An empty text means success so far; each failing step must fill it.
    std::string why;
    auto image = std::make_unique<Image>();
    {
        // The file's bytes are let go before the texture is built from the picture.
        cMemoryStream data;
        ImageCodecRegistry* codecs = ImageCodecRegistry::Instance();
        if (!m_source.ReadAll(data))
            why = "its data cannot be read";
        else if (data.GetSize() == 0)
            why = "the file is empty";
        else if (!codecs || !codecs->Load(data, *image, &why, ExtensionOf(m_source.m_path)))
            why = why.empty() ? "no image codec reads it" : why;
        else if (image->IsEmpty())
            why = "the picture has no pixels";
    }
    if (!why.empty()) {
        QV_LOG_ERROR("Texture \"%s\" (%s) not loaded: %s", m_name.c_str(),
                     m_source.m_path.empty() ? "a pack entry" : m_source.m_path.c_str(), why.c_str());
        return false;
    }
    // m_picture takes ownership here; m_image is only a plain view of it and must be cleared with
    // it.
    m_picture.Reset(image.release());
    m_image = m_picture.Get();
    // The mip setting is read at load time, so a later change needs a new load to reach this
    // texture.
    m_entry = new TextureEntry(m_name, m_picture, g_video_settings.show_mip_maps);
    return true;
}

bool TextureResource::Unload() {
    // Deleting null is harmless, so Unload may run repeatedly, as Load and the destructor rely on.
    delete m_entry;
    m_entry = nullptr;
    m_picture.Reset();
    m_image = nullptr;
    return true;
}

TextureResource::~TextureResource() {
    Unload();
}

TextureResource* cResourceManager::GetTexture(const std::string& name) {
    return Get<TextureResource>(name);
}
