#include "engine/texture/textureresource.h"

#include "engine/render/engine_resource_fixture.h"
#include "engine/texture/jpeg_fixture.h"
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

// A JFIF file of a CMYK picture, which the reader's RGB output cannot take.
std::string CmykJfif() {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = 8;
    cinfo.image_height = 8;
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&cinfo);
    cinfo.write_JFIF_header = TRUE;
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(8 * 4, 100);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW line = row.data();
        jpeg_write_scanlines(&cinfo, &line, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::string bytes(buffer, buffer + size);
    free(buffer);
    return bytes;
}

TEST_F(TextureResourceTypeTest, UnreadableDataFailsTheLoadWithAnErrorEntry) {
    const std::vector<uint8_t> jfif = EncodeJpeg(GradientPixels(8, 8, 3), 8, 8, 3);
    std::string exif(jfif.begin(), jfif.end());
    exif[3] = '\xE1';
    const std::string tga = TgaFile(4, 4);
    const struct {
        const char* name;
        std::string bytes;
        const char* why;
    } cases[] = {
        {"broken", "this is plain text, no picture", "not a TGA picture"},
        {"empty", "", "empty"},
        {"exif", exif, "without a JFIF header"},
        {"cmyk", CmykJfif(), "color conversion"},
        {"truncated", tga.substr(0, tga.size() / 2), "ends early"},
    };
    for (const auto& c : cases)
        WriteFile(std::string("data/") + c.name + ".tga", c.bytes);
    m_manager->AddGroup("data");
    for (const auto& c : cases) {
        TextureResource* texture = TextureResource::Registry().count(c.name)
                                       ? static_cast<TextureResource*>(TextureResource::Registry().at(c.name))
                                       : nullptr;
        ASSERT_NE(texture, nullptr) << c.name;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(texture->Load()) << c.name;
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find(std::string("Texture \"") + c.name + "\" not loaded"), std::string::npos) << log;
        EXPECT_NE(log.find(c.why), std::string::npos) << c.name << ": " << log;
        EXPECT_EQ(texture->m_image, nullptr) << c.name;
        EXPECT_EQ(texture->m_entry, nullptr) << c.name;
    }
}
