/*
 * Turns images into Direct3D 7 texture surfaces and makes them again after the device is lost.
 * Create names the diffuse and opacity resources, then builds at once or joins a file-wide list of
 * deferred textures that BuildDeferred, Build or Set works off. A build fetches the pictures
 * through the hooks of TextureImages, merges them into one image, records a stamp of it and passes
 * it to CreateSurface. That picks a device format and fills the mipmap chain level by level
 * through temporary surfaces. On restore, a texture made from resources gets its surface back if
 * the reloaded picture has the recorded stamp.
 */
#include "engine/texture/texture2d_d3d7.h"

#include "engine/core/log/logger.h"
#include "engine/core/maths/mathutil.h"
#include "engine/core/resources/resource.h"
#include "engine/render/checkdirectxresult.h"
#include "engine/render/rendersystem.h"
#include "engine/render/videosettings.h"
#include "platform/video/d3d7.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>
#include <vector>
#include <zlib.h>

namespace {

// Where one 8-bit channel goes in a packed texel.
struct ChannelPlacement {
    uint32_t mask = 0;
    int shift = 0;
    // A loss of 8 shifts an 8-bit value out completely, so a channel the format lacks contributes
    // 0.
    int loss = 8;
};

// Reads shift and loss from the lowest and highest set bits of the mask. For 0xF800 these are bits
// 11 and 15, a channel of 5 bits: shift 11, loss 3. The mask must be one unbroken run of bits.
ChannelPlacement PlacementOf(uint32_t mask) {
    ChannelPlacement placement;
    placement.mask = mask;
    // Without this return a zero mask would give 32 for low and -1 for high, which describe no
    // channel.
    if (mask == 0)
        return placement;
    const int low = std::countr_zero(mask);
    const int high = 31 - std::countl_zero(mask);
    placement.shift = low;
    // The lower bound of 0 keeps a channel wider than 8 bits from giving a negative shift count,
    // which is undefined in C++.
    placement.loss = std::max(0, 8 - (high - low + 1));
    return placement;
}

// Drops the low bits the channel has no room for. With mask 0xF800, 200 becomes 200 >> 3 = 25,
// then 25 << 11 = 0xC800.
uint32_t Place(const ChannelPlacement& p, uint32_t channel) {
    return ((channel >> p.loss) << p.shift) & p.mask;
}

// Converts the level image (or opaque white when it is not of the level's size) into locked texels.
void PackTexels(const DDSURFACEDESC2& locked, const Image* image, uint32_t width, uint32_t height, bool alpha) {
    // The masks come from the surface as it was locked, so the packing follows the memory that is
    // written.
    const DDPIXELFORMAT& format = locked.ddpfPixelFormat;
    const ChannelPlacement red = PlacementOf(format.dwRBitMask);
    const ChannelPlacement green = PlacementOf(format.dwGBitMask);
    const ChannelPlacement blue = PlacementOf(format.dwBBitMask);
    const ChannelPlacement opacity = PlacementOf(format.dwRGBAlphaBitMask);
    const bool wide = format.dwRGBBitCount == 32;
    auto* base = static_cast<uint8_t*>(locked.lpSurface);
    // The sum acts as a bitwise or, because the channel masks of a format do not overlap.
    auto texel = [&](uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
        return Place(red, r) + Place(green, g) + Place(blue, b) + Place(opacity, a);
    };
    auto store = [&](uint8_t* at, uint32_t value) {
        if (wide) {
            std::memcpy(at, &value, 4);
        } else {
            // Formats that are not 32 bits wide are taken as 16 bits, which is what Suits lets
            // through; the packed value then lies in the low half.
            const auto half = static_cast<uint16_t>(value);
            std::memcpy(at, &half, 2);
        }
    };
    const uint32_t texel_size = wide ? 4 : 2;
    const bool fits = image && image->m_width == width && image->m_height == height && !image->IsEmpty();
    if (!fits) {
        const uint32_t white = texel(255, 255, 255, 255);
        // Rows are found through lPitch, since the driver may pad a row beyond width x texel_size.
        // The same holds for the two loops below.
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x)
                store(base + static_cast<size_t>(y) * locked.lPitch + x * texel_size, white);
        return;
    }
    const uint32_t bytes = image->BytesPerPixel();
    // The usual 8-bit channels in A8R8G8B8 or X8R8G8B8: the same texels without the general packing.
    const bool plain = wide && red.mask == 0x00FF0000 && green.mask == 0x0000FF00 && blue.mask == 0x000000FF &&
                       (opacity.mask == 0xFF000000 || opacity.mask == 0);
    // Grey images have one byte per pixel and take the general loop, which repeats that byte for
    // the three colours.
    if (plain && bytes >= 3) {
        const uint32_t alpha_mask = opacity.mask;
        for (uint32_t y = 0; y < height; ++y) {
            const uint8_t* in = image->Row(y);
            auto* out = reinterpret_cast<uint8_t*>(base + static_cast<size_t>(y) * locked.lPitch);
            for (uint32_t x = 0; x < width; ++x, in += bytes, out += 4) {
                const uint32_t a = alpha && bytes == 4 ? in[3] : 255;
                // The bytes 0x10, 0x20, 0x30 of an opaque pixel become 0xFF102030 in A8R8G8B8; in
                // X8R8G8B8 alpha_mask is 0 and the top byte stays 0.
                const uint32_t value = ((a << 24) & alpha_mask) | uint32_t{in[0]} << 16 | uint32_t{in[1]} << 8 | in[2];
                std::memcpy(out, &value, 4);
            }
        }
        return;
    }
    for (uint32_t y = 0; y < height; ++y) {
        // Image row 0, the bottom of the picture, goes to the first row of the surface; nothing is
        // flipped here.
        const uint8_t* in = image->Row(y);
        uint8_t* out = base + static_cast<size_t>(y) * locked.lPitch;
        for (uint32_t x = 0; x < width; ++x, in += bytes, out += texel_size) {
            const uint32_t r = in[0];
            const uint32_t g = bytes >= 3 ? in[1] : in[0];
            const uint32_t b = bytes >= 3 ? in[2] : in[0];
            // Alpha from the image counts when the caller asked for alpha and the image is 32-bit;
            // otherwise the texel is opaque.
            const uint32_t a = alpha && bytes == 4 ? in[3] : 255;
            store(out, texel(r, g, b, a));
        }
    }
}

// Enumeration callback: context is the vector of ChooseFormat. DDENUMRET_OK asks for the next
// format, so the whole list is collected before a choice is made.
HRESULT CollectFormat(DDPIXELFORMAT* format, void* context) {
    static_cast<std::vector<DDPIXELFORMAT>*>(context)->push_back(*format);
    return DDENUMRET_OK;
}

bool Suits(const DDPIXELFORMAT& format, DWORD bits, bool alpha) {
    if (format.dwRGBBitCount != bits)
        return false;
    // The match is exact both ways: an image without alpha is not given a format with alpha pixels
    // either.
    if (((format.dwFlags & DDPF_ALPHAPIXELS) != 0) != alpha)
        return false;
    // Compressed, luminance and bump formats are left out because PackTexels writes red, green and
    // blue through masks.
    if (format.dwFlags & (DDPF_FOURCC | DDPF_LUMINANCE | DDPF_BUMPDUDV))
        return false;
    // Four-bit alpha is too coarse.
    return format.dwRGBAlphaBitMask != 0xF000;
}

// The first 32-bit texture format of the device, else the first 16-bit one, with alpha exactly when
// asked for; false when the device has none.
bool ChooseFormat(bool alpha, DDPIXELFORMAT& chosen) {
    std::vector<DDPIXELFORMAT> formats;
    m_device->EnumTextureFormats(CollectFormat, &formats);
    // With the depth in the outer loop, a 32-bit format wins even when the device lists a 16-bit
    // one first.
    for (DWORD bits : {32u, 16u}) {
        for (const DDPIXELFORMAT& format : formats) {
            if (Suits(format, bits, alpha)) {
                chosen = format;
                return true;
            }
        }
    }
    return false;
}

// The number of halvings down to 1x1, plus one. For 256x64, bit_width(256) = 9 levels: the longer
// side runs 256, 128, ... 1, while the shorter stays at 1 once it gets there.
uint32_t LevelCount(uint32_t width, uint32_t height) {
    return static_cast<uint32_t>(std::bit_width(std::max(width, height)));
}

// A counted reference to a "texture" resource; null for an empty name.
cResource* AcquireTexture(const std::string& name, bool report_missing = true) {
    // Each reference obtained here must be given back with ReleaseResourceRef, as
    // CreateSurfaceFromResources does.
    const TextureImageSource& source = TextureImages();
    return name.empty() || !source.acquire ? nullptr : source.acquire(name, report_missing);
}

const Image* ImageOf(const cResource* resource) {
    const TextureImageSource& source = TextureImages();
    return resource && source.image ? source.image(resource) : nullptr;
}

// The textures whose building waits, oldest first (plain pointers: no destructor runs at exit before the
// textures' own).
bool g_defer_builds = false;
// A doubly linked list threaded through the textures themselves; both ends are null when it is
// empty.
Texture2D_D3D7* g_deferred_first = nullptr;
Texture2D_D3D7* g_deferred_last = nullptr;
size_t g_deferred_count = 0;
// Counts first builds, not restores after a device loss.
size_t g_built_from_resources = 0;

} // namespace

// The hooks are set through the returned reference. While acquire is unset, textures named by
// resources are built without pictures. Being local, the object exists from the first call on,
// whatever the order of static initialisation.
TextureImageSource& TextureImages() {
    static TextureImageSource source;
    return source;
}

Texture2D_D3D7* Texture2D_D3D7::Create(bool mipmapped, const std::string& diffuse, const std::string& opacity,
                                       const std::string& name) {
    auto* texture = new Texture2D_D3D7(name, mipmapped);
    if (diffuse.empty() && opacity.empty())
        return texture;
    texture->m_diffuse_name = diffuse;
    texture->m_opacity_name = opacity;
    // Tells OnDeviceRestore that the picture can be fetched again by name.
    texture->m_from_resources = true;
    if (g_defer_builds)
        texture->JoinDeferred();
    else
        texture->CreateSurfaceFromResources(true);
    return texture;
}

// Affects later Create calls; textures already waiting stay in the list when deferring is switched
// off.
void Texture2D_D3D7::DeferBuilds(bool defer) {
    g_defer_builds = defer;
}

bool Texture2D_D3D7::BuildDeferred(size_t count) {
    // Build takes the texture out of the list, so the head moves on with each pass. A count of 0
    // builds nothing and just reports whether textures wait.
    for (; count > 0 && g_deferred_first; --count)
        g_deferred_first->Build();
    return g_deferred_first != nullptr;
}

size_t Texture2D_D3D7::DeferredCount() {
    return g_deferred_count;
}

size_t Texture2D_D3D7::BuiltFromResourcesCount() {
    return g_built_from_resources;
}

// Appends at the end, which keeps the oldest first. The texture must not be in the list already,
// as its links would be overwritten.
void Texture2D_D3D7::JoinDeferred() {
    m_build_deferred = true;
    m_deferred_previous = g_deferred_last;
    m_deferred_next = nullptr;
    (g_deferred_last ? g_deferred_last->m_deferred_next : g_deferred_first) = this;
    g_deferred_last = this;
    ++g_deferred_count;
}

// Each neighbour, or the list end where there is none, is pointed past this texture. Textures that
// are not waiting return at once, so the destructor can call this without a check.
void Texture2D_D3D7::LeaveDeferred() {
    if (!m_build_deferred)
        return;
    (m_deferred_previous ? m_deferred_previous->m_deferred_next : g_deferred_first) = m_deferred_next;
    (m_deferred_next ? m_deferred_next->m_deferred_previous : g_deferred_last) = m_deferred_previous;
    m_deferred_previous = nullptr;
    m_deferred_next = nullptr;
    m_build_deferred = false;
    --g_deferred_count;
}

void Texture2D_D3D7::Build() {
    if (!m_build_deferred)
        return;
    // Leaving first clears m_build_deferred, so a nested Build during the work below returns at
    // once.
    LeaveDeferred();
    CreateSurfaceFromResources(true);
}

Texture2D_D3D7::ImageStamp Texture2D_D3D7::ImageStamp::Of(const Image& image) {
    ImageStamp stamp;
    stamp.width = image.m_width;
    stamp.height = image.m_height;
    stamp.depth = image.m_depth;
    // The checksum covers the merged pixels, so a change in the opacity picture shows as well. An
    // empty picture gives 0.
    stamp.crc = static_cast<uint32_t>(crc32_z(0, image.m_pixels.data(), image.m_pixels.size()));
    return stamp;
}

// With first set, this builds and records the stamp; otherwise it restores and compares against
// it. BuildImage copies the pixels, so the resource references can go before the surface is made.
void Texture2D_D3D7::CreateSurfaceFromResources(bool first) {
    // Missing names and disagreeing pictures were told when the texture was first built.
    cResource* diffuse = AcquireTexture(m_diffuse_name, first);
    // A missing OWN_ALPHA_OPACITY resource is not reported, here or in the restore message below.
    cResource* opacity = AcquireTexture(m_opacity_name, first && m_opacity_name != OWN_ALPHA_OPACITY);
    m_image.Reset(new Image(BuildImage(diffuse, m_name, opacity, first)));
    const ImageStamp stamp = ImageStamp::Of(*m_image);
    // A texture first built without a picture has an empty stamp, so it also passes the comparison
    // later if there is still no picture.
    if (first) {
        m_built = stamp;
        ++g_built_from_resources;
    } else if (!(stamp == m_built)) {
        // A picture changed or went away since the texture was made: it stays without a surface rather
        // than coming back as another texture.
        std::string why;
        if (!m_diffuse_name.empty() && !ImageOf(diffuse))
            why = "\"" + m_diffuse_name + "\" cannot be read";
        if (!m_opacity_name.empty() && m_opacity_name != OWN_ALPHA_OPACITY && !ImageOf(opacity))
            why += (why.empty() ? "\"" : ", \"") + m_opacity_name + "\" cannot be read";
        if (why.empty())
            why = "its pictures changed";
        QV_LOG_ERROR("Texture \"%s\" not restored: %s (%ux%u, %u bits before; %ux%u, %u bits now)", m_name.c_str(),
                     why.c_str(), m_built.width, m_built.height, m_built.depth, stamp.width, stamp.height, stamp.depth);
        // With no image, CreateSurface below returns without making anything.
        m_image.Reset();
    }
    ReleaseResourceRef(diffuse);
    ReleaseResourceRef(opacity);
    CreateSurface();
    // Frees the system-memory copy. The null m_image is also what makes OnDeviceRestore load the
    // pictures again.
    m_image.Reset();
}

Texture2D_D3D7::Texture2D_D3D7(const std::string& name, bool mipmapped) {
    m_name = name;
    m_mipmapped = mipmapped ? 1 : 0;
}

Texture2D_D3D7::~Texture2D_D3D7() {
    // Without this the list would keep pointers to a deleted texture.
    LeaveDeferred();
    ReleaseSurface();
}

void Texture2D_D3D7::ReleaseSurface() {
    if (m_pSurface)
        m_pSurface->Release();
    // CreateSurface does nothing while m_pSurface is set, so it must be cleared before a surface
    // can be made again.
    m_pSurface = nullptr;
}

Image Texture2D_D3D7::BuildImage(const cResource* diffuse, const std::string& texture_name, const cResource* opacity) {
    return BuildImage(diffuse, texture_name, opacity, true);
}

// Without a diffuse picture the result is empty; without an opacity picture it is the diffuse at
// its own depth. Opacity is merged into a 24-bit diffuse of the same size when the opacity sides
// are powers of two. Otherwise the diffuse comes back unmerged, so a 32-bit one keeps its own
// alpha.
Image Texture2D_D3D7::BuildImage(const cResource* diffuse, const std::string& texture_name, const cResource* opacity,
                                 bool warn) {
    Image result;
    if (const Image* picture = ImageOf(diffuse)) {
        result = *picture;
        if (warn && (!IsPowerOfTwo(result.m_width) || !IsPowerOfTwo(result.m_height)))
            QV_LOG_WARNING("Texture Manager: \"%s\" image size should be power of two", diffuse->GetName());
    }
    const Image* alpha = ImageOf(opacity);
    if (!alpha)
        return result;
    if (result.m_depth != 24) {
        if (warn)
            QV_LOG_WARNING("Texture Manager: \"%s\" image color depth should be 24 bit", texture_name.c_str());
    } else if (!IsPowerOfTwo(alpha->m_width) || !IsPowerOfTwo(alpha->m_height)) {
        if (warn)
            QV_LOG_WARNING("Texture Manager: \"%s\" image size should be power of two", texture_name.c_str());
    } else if (alpha->m_width != result.m_width || alpha->m_height != result.m_height) {
        if (warn)
            QV_LOG_WARNING("Texture Manager: \"\" image size should be the same as \"\"");
    } else {
        result.MergeOpacity(*alpha);
    }
    return result;
}

// Just stores the image; the surface is made by the next Set, or by a direct call of the other
// overload.
void Texture2D_D3D7::CreateSurface(const cSharedPtr<Image>& image) {
    if (m_pSurface)
        return;
    m_image = image;
    m_surface_pending = true;
}

void Texture2D_D3D7::CreateSurface(const Image* image) {
    if (m_pSurface)
        return;
    m_surface_pending = false;
    // The copy stays in m_image, so the surface can be made again later without the caller's
    // image.
    if (image)
        m_image.Reset(new Image(*image));
    if (!m_image || m_image->m_width == 0 || m_image->m_height == 0 || m_image->m_depth == 0)
        return;
    if (!m_directdraw || !m_device)
        return;
    m_bytes_uploaded = 0;
    const Image& source = *m_image;

    // Each side is limited by the device separately, so the proportions of the picture may change.
    uint32_t width = std::min<uint32_t>(DeviceCaps.dwMaxTextureWidth, NearestPowerOfTwo(source.m_width));
    uint32_t height = std::min<uint32_t>(DeviceCaps.dwMaxTextureHeight, NearestPowerOfTwo(source.m_height));
    if (width == 0 || height == 0)
        return;
    m_surface_width = width;
    m_surface_height = height;
    // Grey is treated as 24-bit to get a format without alpha. pixel_bytes still counts the one
    // source byte, so a 256x256 grey level adds 65536 to m_bytes_uploaded, whatever its texels
    // take.
    const uint32_t upload_depth = source.m_depth == 8 ? 24 : source.m_depth;
    const uint32_t pixel_bytes = source.m_depth == 8 ? 1 : upload_depth / 8;
    const bool alpha = upload_depth == 32;

    DDSURFACEDESC2 description;
    description.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT | DDSD_TEXTURESTAGE;
    description.dwTextureStage = 0;
    description.dwWidth = width;
    description.dwHeight = height;
    description.ddsCaps.dwCaps = DDSCAPS_TEXTURE;
    if (m_mipmapped) {
        description.dwFlags |= DDSD_MIPMAPCOUNT;
        description.ddsCaps.dwCaps |= DDSCAPS_MIPMAP | DDSCAPS_COMPLEX;
        description.dwMipMapCount = LevelCount(width, height);
    }
    // On hardware devices Direct3D manages the texture between system and video memory; other
    // devices get it in system memory.
    if (DeviceCaps.deviceGUID == IID_IDirect3DHALDevice || DeviceCaps.deviceGUID == IID_IDirect3DTnLHalDevice)
        description.ddsCaps.dwCaps2 |= DDSCAPS2_TEXTUREMANAGE;
    else
        description.ddsCaps.dwCaps |= DDSCAPS_SYSTEMMEMORY;
    if (!ChooseFormat(alpha, description.ddpfPixelFormat))
        QV_LOG_FATAL("Direct3D Subsystem (Texture2D_D3D7::CreateSurface): Failed to find texture format");

    const HRESULT created = m_directdraw->CreateSurface(&description, &m_pSurface, nullptr);
    QV_CHECK_DX(created, "m_directdraw->CreateSurface(&surface_description, &m_pSurface, NULL)");
    if (FAILED(created) || !m_pSurface) {
        m_pSurface = nullptr;
        return;
    }

    // Level n is the halving of level n - 1's picture; the level shown red keeps the picture for the next.
    // A device that halves as well makes the levels below a picture of the surface's size itself.
    const bool fits = source.m_width == width && source.m_height == height;
    // DDGenerateMipLevels stands last so that it is called just when the other conditions hold. If
    // it succeeds, the loop uploads level 0 alone.
    const bool device_levels =
        m_mipmapped && fits && !g_video_settings.show_mip_maps && SUCCEEDED(DDGenerateMipLevels(m_pSurface));
    IDirectDrawSurface7* destination = m_pSurface;
    const Image* previous = &source;
    Image level_image;
    for (uint32_t level = 0;; ++level) {
        const Image* upload = &source;
        Image shown;
        if (level > 0 && !device_levels) {
            // From level 2 on, previous points at level_image, so the halving needs a separate
            // target and is moved over afterwards.
            Image halved;
            Image::Resample(halved, *previous, width, height, IMAGE_RESAMPLE_HALVE);
            level_image = std::move(halved);
            previous = &level_image;
            upload = &level_image;
            if (level == 1 && g_video_settings.show_mip_maps) {
                shown = level_image;
                shown.Fill(cColor(1, 0, 0, 1));
                upload = &shown;
            }
        }
        if (level == 0 || !device_levels)
            UploadLevel(destination, description.ddpfPixelFormat, upload, width, height, alpha);
        // Levels made by the device count too. A mipmapped 4x4 picture of 24 bits adds (16 + 4 +
        // 1) x 3 = 63 bytes.
        m_bytes_uploaded += width * height * pixel_bytes;
        if (!m_mipmapped || (width == 1 && height == 1))
            break;
        DDSCAPS2 caps;
        caps.dwCaps = DDSCAPS_TEXTURE | DDSCAPS_MIPMAP;
        IDirectDrawSurface7* next = nullptr;
        // A chain that ends early keeps the levels made so far.
        if (FAILED(destination->GetAttachedSurface(&caps, &next)) || !next)
            break;
        // GetAttachedSurface added a reference. It can be dropped at once, because the top surface
        // keeps its attached levels alive while m_pSurface is held.
        next->Release();
        destination = next;
        // The lower bound of 1 lets a picture that is not square go on to 1x1: 4x1, 2x1, 1x1.
        width = std::max<uint32_t>(1, width / 2);
        height = std::max<uint32_t>(1, height / 2);
    }
}

// Packs the level into a temporary system-memory surface of the same format and size, then blits
// that to the destination, which is never locked itself.
void Texture2D_D3D7::UploadLevel(IDirectDrawSurface7* destination, const DDPIXELFORMAT& format,
                                 const Image* level_image, uint32_t width, uint32_t height, bool alpha) {
    DDSURFACEDESC2 description;
    description.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    description.dwWidth = width;
    description.dwHeight = height;
    description.ddpfPixelFormat = format;
    description.ddsCaps.dwCaps = DDSCAPS_TEXTURE | DDSCAPS_SYSTEMMEMORY;
    IDirectDrawSurface7* temp_surface = nullptr;
    const HRESULT created = m_directdraw->CreateSurface(&description, &temp_surface, nullptr);
    QV_CHECK_DX(created, "m_directdraw->CreateSurface(&surface_description, &temp_surface, NULL)");
    if (FAILED(created) || !temp_surface)
        return;

    // A level that cannot be locked is skipped: nothing is written through a pointer we do not own.
    DDSURFACEDESC2 locked;
    HRESULT result;
    // Lock gives DDERR_WASSTILLDRAWING while the surface is busy; any other result, good or bad,
    // ends the loop.
    do
        result = temp_surface->Lock(nullptr, &locked, 0, nullptr);
    while (result == DDERR_WASSTILLDRAWING);
    QV_CHECK_DX(result, "temp_surface->Lock(NULL, &surface_description, 0, NULL)");
    const uint32_t texel_size = locked.ddpfPixelFormat.dwRGBBitCount == 32 ? 4 : 2;
    // PackTexels does not check bounds, so the locked area must hold the whole level: 256 texels
    // of 32 bits need a pitch of at least 1024.
    if (FAILED(result) || !locked.lpSurface || locked.lPitch < static_cast<LONG>(width * texel_size) ||
        locked.dwWidth < width || locked.dwHeight < height) {
        // Unlock pairs with a successful Lock and is left out when the lock itself failed.
        if (SUCCEEDED(result))
            temp_surface->Unlock(nullptr);
        temp_surface->Release();
        return;
    }
    PackTexels(locked, level_image, width, height, alpha);
    QV_CHECK_DX(temp_surface->Unlock(nullptr), "temp_surface->Unlock(0)");
    // The blit has to follow the unlock, as a locked surface cannot be blitted from.
    QV_CHECK_DX(destination->Blt(nullptr, temp_surface, nullptr, DDBLT_WAIT, nullptr),
                "destination_surface->Blt(NULL, temp_surface, NULL, DDBLT_WAIT, NULL)");
    temp_surface->Release();
}

void Texture2D_D3D7::Set(uint32_t stage) {
    // Both kinds of postponed work are done here before binding: a deferred build, then a surface
    // left pending by CreateSurface.
    Build();
    if (m_surface_pending) {
        m_surface_pending = false;
        CreateSurface();
    }
    if (m_device)
        m_device->SetTexture(stage, m_pSurface);
}

// m_image and m_built are kept, as OnDeviceRestore works from them.
void Texture2D_D3D7::OnDeviceLost() {
    ReleaseSurface();
}

// Expects OnDeviceLost to have run, since CreateSurface leaves an existing surface alone.
void Texture2D_D3D7::OnDeviceRestore() {
    // A texture still to be built or made has no surface to restore.
    if (m_surface_pending || m_build_deferred)
        return;
    // A kept image takes precedence over the resource names and is uploaded without the stamp
    // comparison.
    if (m_from_resources && !m_image)
        CreateSurfaceFromResources(false);
    else
        CreateSurface();
}
