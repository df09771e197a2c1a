// Texture2D: a texture of the device made from an Image; Texture2D_D3D7 is the Direct3D 7 one.
#pragma once

#include <cstdint>
#include <string>

class Image;

class Texture2D {
public:
    virtual ~Texture2D() = default;
    // Makes the surface from the image (or from the kept source image) when there is none yet.
    virtual void CreateSurface(const Image* image = nullptr) = 0;
    // Puts the texture on a texture stage of the device.
    virtual void Set(uint32_t stage) = 0;
    // Builds a texture whose building was deferred, so that its surface and size are there; nothing for
    // one built already.
    virtual void Build() {}

    std::string m_name;
    uint32_t m_surface_width = 0; // level 0, once a surface exists (Build first)
    uint32_t m_surface_height = 0;
    uint8_t m_mipmapped = 0;
};
