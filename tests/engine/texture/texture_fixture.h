// Test helper: "texture" resources for image-based textures, standing in for the texture resource type:
// named pictures held by counted resources, installed as the textures' image source.
#pragma once

#include "engine/core/resources/resource.h"
#include "engine/texture/image.h"
#include "engine/texture/texture2d_d3d7.h"

#include <map>
#include <memory>
#include <string>

class FakeTextureResource : public cResource {
public:
    FakeTextureResource(const std::string& name, const Image& image) : cResource(name, cResourceSource()) {
        m_picture = image;
    }
    bool Load() override {
        ++m_loads;
        return true;
    }
    bool Unload() override { return true; }
    const char* GetTypeName() const override { return "texture"; }

    Image m_picture;
    int m_loads = 0;
};

class FakeTextures {
public:
    FakeTextures() { Install(); }
    ~FakeTextures() {
        for (auto& [name, resource] : m_resources)
            resource->Unregister();
        TextureImages() = TextureImageSource{};
        Current() = nullptr;
    }

    FakeTextureResource* Add(const std::string& name, const Image& image) {
        // The graphics system installs the real texture resources; the fakes take their place again.
        Install();
        auto& slot = m_resources[name];
        slot = std::make_unique<FakeTextureResource>(name, image);
        slot->Register();
        return slot.get();
    }

    std::map<std::string, std::unique_ptr<FakeTextureResource>> m_resources;

private:
    void Install() {
        Current() = this;
        TextureImages().acquire = [](const std::string& name, bool) -> cResource* {
            auto found = Current()->m_resources.find(name);
            if (found == Current()->m_resources.end())
                return nullptr;
            found->second->AddRef();
            return found->second.get();
        };
        TextureImages().image = [](const cResource* resource) -> const Image* {
            return &static_cast<const FakeTextureResource*>(resource)->m_picture;
        };
    }
    static FakeTextures*& Current() {
        static FakeTextures* current = nullptr;
        return current;
    }
};

// A picture whose pixels count up, so that position mistakes show.
inline Image CountingImage(uint32_t width, uint32_t height, uint32_t depth) {
    Image image;
    image.Allocate(width, height, depth);
    for (size_t i = 0; i < image.m_pixels.size(); ++i)
        image.m_pixels[i] = static_cast<uint8_t>(i * 7 + 1);
    return image;
}

inline Image SolidImage(uint32_t width, uint32_t height, uint32_t depth, const cColor& color) {
    Image image;
    image.Allocate(width, height, depth);
    image.Fill(color);
    return image;
}
