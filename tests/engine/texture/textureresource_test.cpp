#include "engine/texture/textureresource.h"

#include "engine/core/files/packfile.h"
#include "engine/render/engine_resource_fixture.h"
#include "engine/texture/jpeg_fixture.h"
#include "engine/texture/texture2d_d3d7.h"
#include "engine/texture/textureentry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;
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

// A resource's own texture is made from its picture when it is first set on a stage, not at the load,
// which mostly serves textures built from several pictures.
TEST_F(TextureResourceTypeTest, TheResourcesOwnTextureIsMadeWhenFirstSet) {
    WriteFile("data/wall.tga", TgaFile(4, 2));
    m_manager->AddGroup("data");
    TextureResource* resource = m_manager->GetTexture("wall");
    ASSERT_NE(resource, nullptr);
    ASSERT_NE(resource->m_entry, nullptr);
    auto* texture = static_cast<Texture2D_D3D7*>(resource->m_entry->m_texture.Get());
    EXPECT_EQ(texture->m_pSurface, nullptr);
    texture->Set(0);
    ASSERT_NE(texture->m_pSurface, nullptr);
    EXPECT_EQ(texture->m_surface_width, 4u);
    EXPECT_EQ(texture->m_surface_height, 2u);
    EXPECT_EQ(texture->m_image.Get(), resource->m_image); // shared, not copied
    ReleaseResource(resource);
}

// Textures built from resource names reach the pictures of the "texture" resources.
TEST_F(TextureResourceTypeTest, IsTheImageSourceOfNamedTextures) {
    WriteFile("data/wall.tga", TgaFile(4, 4));
    m_manager->AddGroup("data");
    std::unique_ptr<Texture2D_D3D7> texture(Texture2D_D3D7::Create(false, "wall", "", "wall"));
    ASSERT_NE(texture->m_pSurface, nullptr);
    EXPECT_EQ(texture->m_surface_width, 4u);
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
    // The codec of the file's extension tells why; a file that no codec takes for its own is named by it.
    const struct {
        const char* name;
        const char* extension;
        std::string bytes;
        const char* why;
    } cases[] = {
        {"broken", "tga", "this is plain text, no picture", "not a TGA picture"},
        {"empty", "tga", "", "empty"},
        {"exif", "tga", exif, "without a JFIF header"},
        {"cmyk", "tga", CmykJfif(), "color conversion"},
        {"truncated", "tga", tga.substr(0, tga.size() / 2), "ends early"},
        {"garbage", "jpg", std::string(300, '\x5A'), "not a .jpg picture"},
        {"zeros", "jpg", std::string(300, '\0'), "not a .jpg picture"},
        {"cut_jfif", "jpg", std::string(jfif.begin(), jfif.begin() + 40), "JPEG"},
    };
    for (const auto& c : cases)
        WriteFile(std::string("data/") + c.name + "." + c.extension, c.bytes);
    m_manager->AddGroup("data");
    for (const auto& c : cases) {
        TextureResource* texture = TextureResource::Registry().count(c.name)
                                       ? static_cast<TextureResource*>(TextureResource::Registry().at(c.name))
                                       : nullptr;
        ASSERT_NE(texture, nullptr) << c.name;
        CaptureStderr();
        EXPECT_FALSE(texture->Load()) << c.name;
        const std::string log = GetCapturedStderr();
        const std::string file = std::string("data\\") + c.name + "." + c.extension;
        EXPECT_NE(log.find(std::string("Texture \"") + c.name + "\" ("), std::string::npos) << log;
        EXPECT_NE(log.find(file + ") not loaded: "), std::string::npos) << log;
        EXPECT_NE(log.find(c.why), std::string::npos) << c.name << ": " << log;
        EXPECT_EQ(texture->m_image, nullptr) << c.name;
        EXPECT_EQ(texture->m_entry, nullptr) << c.name;
    }
}

// What loading a hostile or a large file costs: resident memory at its peak and time.
class TextureResourceCostTest : public TextureResourceTypeTest {
protected:
    struct Cost {
        double megabytes = 0;
        double seconds = 0;
    };

    // A /proc/self/status field in kB.
    static long StatusField(const char* field) {
        std::ifstream status("/proc/self/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind(field, 0) == 0)
                return std::stol(line.substr(std::strlen(field)));
        return -1;
    }

    // The texture's load: the peak resident memory above what was resident before, and the time.
    Cost Load(const std::string& name, bool& loaded) {
        std::ofstream("/proc/self/clear_refs") << "5"; // resets the high-water mark
        const long before = StatusField("VmRSS:");
        const auto start = std::chrono::steady_clock::now();
        TextureResource* texture = m_manager->GetTexture(name);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        const long peak = StatusField("VmHWM:");
        loaded = texture && texture->m_entry;
        ReleaseResource(texture);
        return {(peak - before) / 1024.0, took.count()};
    }

    // Under a sanitizer freed memory stays in quarantine and the code runs slower: only the plain build
    // measures.
    static void ExpectCheap(const Cost& cost, const std::string& what) {
#ifndef QV_UNDER_SANITIZER
        EXPECT_LT(cost.megabytes, 64.0) << what;
        EXPECT_LT(cost.seconds, 1.0) << what;
#else
        (void)cost;
        (void)what;
#endif
    }

    // A 32-bit run-length TGA of side x side pixels of one colour, in packets of 128.
    static std::string FlatRleTga(uint32_t side) {
        std::string file(18, '\0');
        file[2] = 10;
        file[12] = static_cast<char>(side);
        file[13] = static_cast<char>(side >> 8);
        file[14] = static_cast<char>(side);
        file[15] = static_cast<char>(side >> 8);
        file[16] = 32;
        const uint64_t packets = (uint64_t{side} * side + 127) / 128;
        file.reserve(file.size() + packets * 5);
        for (uint64_t i = 0; i < packets; ++i)
            file += std::string("\xFF\x40\x80\xC0\xFF", 5);
        return file;
    }

    // A JFIF file of 16 x 16 pixels whose frame header claims side x side, padded with comments to size.
    static std::string ClaimingJpeg(uint32_t side, size_t size) {
        const std::vector<uint8_t> jpeg = EncodeJpeg(GradientPixels(16, 16, 3), 16, 16, 3);
        std::string file(jpeg.begin(), jpeg.begin() + 20);
        while (file.size() + jpeg.size() + 4 < size) {
            const size_t length = std::min<size_t>(size - file.size() - jpeg.size() - 4, 65533);
            file += std::string{'\xFF', '\xFE', static_cast<char>((length + 2) >> 8), static_cast<char>(length + 2)};
            file += std::string(length, 'c');
        }
        file.append(jpeg.begin() + 20, jpeg.end());
        const size_t frame = file.find("\xFF\xC0");
        file[frame + 5] = file[frame + 7] = static_cast<char>(side >> 8);
        file[frame + 6] = file[frame + 8] = static_cast<char>(side);
        return file;
    }
};

TEST_F(TextureResourceCostTest, HostileAndLargePicturesStayCheap) {
    const struct {
        const char* name;
        std::string bytes;
        bool loads;
    } cases[] = {
        {"jpeg_claims_16384", ClaimingJpeg(16384, 75264), false}, // a 73.5 KB file
        {"jpeg_claims_2048", ClaimingJpeg(2048, 65536), true},    // as many pixels as a texture can hold
        {"rle_16384", FlatRleTga(16384), false},                  // legal, 10.5 MB
        {"rle_4096", FlatRleTga(4096), false},                    // legal, 655 KB
        {"rle_2048", FlatRleTga(2048), true},                     // the largest picture
    };
    for (const auto& c : cases)
        WriteFile(std::string("data/") + c.name + (c.name[0] == 'j' ? ".jpg" : ".tga"), c.bytes);
    m_manager->AddGroup("data");
    for (const auto& c : cases) {
        bool loaded = false;
        CaptureStderr();
        const Cost cost = Load(c.name, loaded);
        GetCapturedStderr();
        EXPECT_EQ(loaded, c.loads) << c.name;
        ExpectCheap(cost, c.name);
    }
}

TEST_F(TextureResourceCostTest, PackEntriesDeclareAtMostWhatAnEntryMayHold) {
    // 16 MB of picture, a few kilobytes packed.
    Image flat;
    flat.Allocate(2048, 2048, 32);
    cMemoryStream file;
    TgaCodec().Write(flat, file);
    WriteFile("data/flat.tga", std::string(file.GetData(), file.GetData() + file.GetSize()));
    flat = Image();
    file.SetSize(0);
    m_manager->AddGroup("data");
    ReopenAsPack();
    bool loaded = false;
    const Cost cost = Load("flat", loaded);
    EXPECT_TRUE(loaded);
    ExpectCheap(cost, "packed 2048 x 2048 picture");

    // The same entry declaring 10^9 bytes is left out of the pack's index.
    std::string pack = ReadFile("packed");
    cMemoryStream stream;
    stream.Write(pack.data(), static_cast<uint32_t>(pack.size()));
    cPackIndex index;
    ASSERT_TRUE(ReadPackIndex(stream, "packed", index));
    ASSERT_EQ(index.m_entries.size(), 1u);
    ASSERT_EQ(index.m_methods[index.m_entries[0].m_method], "Zlib");
    const uint32_t declared = 1000000000;
    std::memcpy(&pack[index.m_entries[0].m_position], &declared, 4);
    WriteFile("claims_a_gigabyte", pack);
    Restart();
    CaptureStderr();
    m_manager->AddGroup("claims_a_gigabyte");
    const std::string log = GetCapturedStderr();
    EXPECT_NE(log.find("Damaged pack file"), std::string::npos) << log;
    EXPECT_EQ(m_manager->GetTexture("flat"), nullptr);
}

// The opacity name of pictures that carry their own alpha needs no texture of that name: its absence is
// not logged, while a missing opacity picture of any other name is.
TEST_F(TextureResourceTypeTest, OwnAlphaOpacityNeedsNoTexture) {
    WriteFile("data/glyphs.tga", TgaFile(4, 4));
    m_manager->AddGroup("data");
    const struct {
        const char* opacity;
        const char* logged; // null: nothing logged
    } cases[] = {
        {OWN_ALPHA_OPACITY, nullptr},
        {"glyphs_alpha", "Resource:glyphs_alpha not found"},
    };
    for (const auto& c : cases) {
        CaptureStderr();
        std::unique_ptr<Texture2D_D3D7> texture(Texture2D_D3D7::Create(false, "glyphs", c.opacity, "glyphs"));
        const std::string log = GetCapturedStderr();
        ASSERT_NE(texture->m_pSurface, nullptr) << c.opacity;
        EXPECT_EQ(texture->m_surface_width, 4u) << c.opacity;
        if (c.logged)
            EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        else
            EXPECT_EQ(log.find("not found"), std::string::npos) << log;
    }
}
