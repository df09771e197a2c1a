/*
 * Each constructor gives the new texture to m_texture first, then picks where its pixels come
 * from: a copied image, a shared image or two named resources.
 */
#include "engine/texture/textureentry.h"

#include "engine/texture/texture2d_d3d7.h"

TextureEntry::TextureEntry(const std::string& texture_name, const Image& image, bool mipmapped) {
    m_texture.Reset(Texture2D_D3D7::Create(mipmapped, "", "", texture_name));
    m_texture->CreateSurface(&image);
}

TextureEntry::TextureEntry(const std::string& texture_name, const cSharedPtr<Image>& image, bool mipmapped) {
    // The concrete type is kept because Texture2D_D3D7 itself declares the shared-image
    // CreateSurface.
    auto* texture = Texture2D_D3D7::Create(mipmapped, "", "", texture_name);
    m_texture.Reset(texture);
    texture->CreateSurface(image);
}

TextureEntry::TextureEntry(const std::string& diffuse, const std::string& opacity, const std::string& texture_name,
                           bool mipmapped) {
    m_texture.Reset(Texture2D_D3D7::Create(mipmapped, diffuse, opacity, texture_name));
}
