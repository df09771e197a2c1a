#include "engine/texture/textureresource.h"

#include "engine/render/engine_resource_fixture.h"
#include "engine/texture/texture2d_d3d7.h"
#include "engine/texture/textureentry.h"

#include <gtest/gtest.h>

#include <memory>

using TextureResourceTypeTest = EngineResourceTest;

TEST_F(TextureResourceTypeTest, FolderAndPackGiveTheSamePicture) {
    WriteFile("data/pics/wall.tga", TgaFile(4, 2));
    m_manager->AddGroup("data");
    TextureResource* folder = m_manager->GetTexture("pics\\wall");
    ASSERT_NE(folder, nullptr);
    ASSERT_NE(folder->m_image, nullptr);
    ASSERT_NE(folder->m_entry, nullptr);
    EXPECT_EQ(folder->m_image->m_width, 4u);
    EXPECT_EQ(folder->m_image->m_height, 2u);
    const std::vector<uint8_t> pixels = folder->m_image->m_pixels;
    ReleaseResource(folder);
    EXPECT_EQ(folder->m_image, nullptr);
    EXPECT_EQ(folder->m_entry, nullptr);

    ReopenAsPack();
    TextureResource* packed = m_manager->GetTexture("pics\\wall");
    ASSERT_NE(packed, nullptr);
    ASSERT_NE(packed->m_image, nullptr);
    EXPECT_EQ(packed->m_image->m_pixels, pixels);
    ReleaseResource(packed);
}

TEST_F(TextureResourceTypeTest, MipMapsFollowTheDebugKey) {
    WriteFile("data/wall.jpg", TgaFile(4, 4)); // the codecs look at the bytes, not the extension
    m_manager->AddGroup("data");
    for (const bool shown : {false, true}) {
        g_video_settings.show_mip_maps = shown;
        TextureResource* texture = m_manager->GetTexture("wall");
        ASSERT_NE(texture, nullptr);
        ASSERT_NE(texture->m_entry, nullptr);
        EXPECT_EQ(texture->m_entry->m_texture->m_mipmapped != 0, shown);
        ReleaseResource(texture);
    }
}

// Textures built from resource names reach the pictures of the "texture" resources.
TEST_F(TextureResourceTypeTest, IsTheImageSourceOfNamedTextures) {
    WriteFile("data/wall.tga", TgaFile(4, 4));
    m_manager->AddGroup("data");
    std::unique_ptr<Texture2D_D3D7> texture(Texture2D_D3D7::Create(false, "wall", "", "wall"));
    ASSERT_FALSE(texture->m_image.IsEmpty());
    EXPECT_EQ(texture->m_image->m_width, 4u);
    EXPECT_EQ(TextureResource::Registry().at("wall")->GetCount(), 0); // the reference was given back
}

TEST_F(TextureResourceTypeTest, UnreadableDataHoldsNothing) {
    WriteFile("data/broken.tga", "not a picture");
    WriteFile("data/empty.tga", "");
    m_manager->AddGroup("data");
    for (const char* name : {"broken", "empty"}) {
        TextureResource* texture = m_manager->GetTexture(name);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->m_image, nullptr) << name;
        EXPECT_EQ(texture->m_entry, nullptr) << name;
        ReleaseResource(texture);
    }
}
