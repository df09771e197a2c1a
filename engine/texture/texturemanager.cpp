/*
 * Finds textures by a key of both names and the mip choice, and builds the missing ones. The map
 * holds a counted reference to each entry, so a texture outlives its users.
 */
#include "engine/texture/texturemanager.h"

#include "engine/render/graphicssystem.h"

TextureManager* TextureManager::Instance() {
    GraphicsSystem* graphics = GraphicsSystem::Instance();
    return graphics ? graphics->m_texture_manager : nullptr;
}

std::string TextureManager::CacheKey(const std::string& diffuse, const std::string& opacity, bool mipmapped) {
    // The lengths keep "ab" with "c" (mm_2:ab_1:c) apart from "a" with "bc" (mm_1:a_2:bc).
    return std::string(mipmapped ? "mm_" : "0_") + std::to_string(diffuse.size()) + ":" + diffuse + "_" +
           std::to_string(opacity.size()) + ":" + opacity;
}

cSharedPtr<TextureEntry> TextureManager::GetTexture(const std::string& diffuse, const std::string& opacity,
                                                    bool mipmapped) {
    const std::string key = CacheKey(diffuse, opacity, mipmapped);
    auto found = m_entries.find(key);
    if (found != m_entries.end())
        return found->second;
    if (diffuse.empty() && opacity.empty())
        return cSharedPtr<TextureEntry>();
    // The joined name can be the same for different pairs, so only the key identifies an entry.
    cSharedPtr<TextureEntry> entry(new TextureEntry(diffuse, opacity, diffuse + opacity, mipmapped));
    m_entries[key] = entry;
    return entry;
}
