// TextureEntry: a shared texture as the texture cache and the texture resources hold it.
#pragma once

#include "engine/core/sharedptr.h"
#include "engine/texture/texture2d.h"

#include <string>

class Image;

class TextureEntry {
public:
    // A texture uploaded from a decoded image (the texture resources).
    TextureEntry(const std::string& texture_name, const Image& image, bool mipmapped);
    // The same, the texture sharing the image instead of copying it.
    TextureEntry(const std::string& texture_name, const cSharedPtr<Image>& image, bool mipmapped);
    // A texture built from two "texture" resources (the texture cache).
    TextureEntry(const std::string& diffuse, const std::string& opacity, const std::string& texture_name,
                 bool mipmapped);
    virtual ~TextureEntry() = default;

    cSharedPtr<Texture2D> m_texture;
    std::string m_diffuse; // left empty
    std::string m_opacity; // left empty
};
