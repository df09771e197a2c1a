#include "engine/texture/textureresource.h"

#include "engine/core/memorystream.h"
#include "engine/core/resourcemanager.h"
#include "engine/render/videosettings.h"
#include "engine/texture/image.h"
#include "engine/texture/texture2d_d3d7.h"
#include "engine/texture/textureentry.h"

namespace {

cResource* AcquireTextureResource(const std::string& name) {
    cResourceManager* manager = cResourceManager::Instance();
    return manager ? manager->GetTexture(name) : nullptr;
}

const Image* ImageOfTextureResource(const cResource* resource) {
    return static_cast<const TextureResource*>(resource)->m_image;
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
    cMemoryStream data;
    if (!m_source.ReadAll(data) || data.GetSize() == 0)
        return true;
    Unload();
    m_image = new Image(data);
    if (m_image->IsEmpty()) {
        // The codecs reported why; an empty picture makes no texture.
        Unload();
        return true;
    }
    m_entry = new TextureEntry(m_name, *m_image, g_video_settings.show_mip_maps);
    return true;
}

bool TextureResource::Unload() {
    delete m_entry;
    m_entry = nullptr;
    delete m_image;
    m_image = nullptr;
    return true;
}

TextureResource::~TextureResource() {
    Unload();
}

TextureResource* cResourceManager::GetTexture(const std::string& name) {
    return Get<TextureResource>(name);
}
