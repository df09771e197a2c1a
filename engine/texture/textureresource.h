// TextureResource: type "texture" (files "tga" and "jpg"). Loading decodes the picture and uploads it as a
// texture entry; the decoded picture stays, so textures built from two resources can merge them.
#pragma once

#include "engine/core/resources/typedresource.h"
#include "engine/core/sharedptr.h"
#include "engine/texture/image.h"

class TextureEntry;

class TextureResource : public cTypedResource<TextureResource> {
public:
    static constexpr const char* TYPE_NAME = "texture";
    // Enters the type with its extensions and installs it as the textures' image source.
    static void RegisterType();

    TextureResource(const std::string& name, const cResourceSource& source);

    // Decodes the data and builds the entry; mip maps follow "render_show_mip_maps". Data that is missing,
    // empty or that no codec reads fails the load with an error entry naming the resource, its file and why.
    bool Load() override;
    bool Unload() override;
    ~TextureResource() override;

    Image* m_image = nullptr; // the picture m_picture holds, shared with the entry's texture
    cSharedPtr<Image> m_picture;
    TextureEntry* m_entry = nullptr;
};
