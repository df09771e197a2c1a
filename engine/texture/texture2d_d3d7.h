// Texture2D_D3D7: a texture surface of the Direct3D 7 device, with its mip levels attached when it is
// mip-mapped. A texture made for a given image keeps a copy of it, so that it can make its surface again
// after the device was recreated; a texture built from two "texture" resources builds its image again from
// them then, and holds no picture once its surface is made, only the size and a checksum of it: when the
// pictures changed or went away meanwhile, the restore is refused with an error entry. Pictures are uploaded at
// power-of-two sizes; a level whose image has another size is opaque white. Where the device makes mip levels itself, a
// picture of the surface's size gives it only level 0.
#pragma once

#include "engine/core/sharedptr.h"
#include "engine/render/deviceobject.h"
#include "engine/texture/image.h"
#include "engine/texture/texture2d.h"
#include "platform/video/ddraw.h"

#include <string>

class cResource;

// How image-based textures reach the "texture" resources. The texture resource type installs both
// functions; without them every image-based texture is empty.
struct TextureImageSource {
    // A counted reference to the named "texture" resource (loaded on its first reference), or null; a
    // missing name is logged when report_missing is set.
    cResource* (*acquire)(const std::string& name, bool report_missing) = nullptr;
    // The decoded picture a loaded texture resource holds, or null.
    const Image* (*image)(const cResource* resource) = nullptr;
};
TextureImageSource& TextureImages();

// The opacity name of a picture that carries its own alpha (the fonts' textures): a "texture" resource of
// that name is still merged when one exists, but none is expected, so its absence is not logged.
constexpr const char* OWN_ALPHA_OPACITY = "32bit";

class Texture2D_D3D7 : public Texture2D, public DeviceObject {
public:
    // With an image name: the image is built from the two resources and the surface made at once; the
    // image is let go once the surface has it. Without: an empty texture, without surface and source image.
    static Texture2D_D3D7* Create(bool mipmapped, const std::string& diffuse, const std::string& opacity,
                                  const std::string& name);

    Texture2D_D3D7(const std::string& name, bool mipmapped);
    ~Texture2D_D3D7() override;
    Texture2D_D3D7(const Texture2D_D3D7&) = delete;
    Texture2D_D3D7& operator=(const Texture2D_D3D7&) = delete;

    // Without a surface: a given image replaces the source image (a copy is kept), then the surface and
    // its levels are made from the source image. A texture with a surface is left as it is.
    void CreateSurface(const Image* image = nullptr) override;
    // The same with an image that is shared, not copied: its holder never changes it. The surface is
    // made when the texture is first set on a stage: a picture decoded to build other textures is not
    // converted for this one until it is drawn.
    void CreateSurface(const cSharedPtr<Image>& image);
    // SetTexture of the surface (null without one) on the stage; a texture or surface still to be made is
    // made first.
    void Set(uint32_t stage) override;
    // A texture built from resources while builds are deferred is built now: its resources read, its
    // image merged and its surface made, as Create would have done.
    void Build() override;

    // While on, a texture made from resources reads nothing yet: it waits, in the order made, until
    // BuildDeferred comes to it or it is needed first (set on a stage, Build), whichever is earlier. A start
    // turns it on so that its first frame reads only the pictures it draws. Off by default.
    static void DeferBuilds(bool defer);
    // Builds up to count waiting textures, the oldest first; true while some still wait.
    static bool BuildDeferred(size_t count);
    // How many textures wait.
    static size_t DeferredCount();
    // How many textures have been built from resources so far, in the process.
    static size_t BuiltFromResourcesCount();

    // The diffuse resource's picture with the opacity resource's picture merged into its alpha, when the
    // two agree (24-bit diffuse, powers of two, the same size); warnings name what disagrees.
    static Image BuildImage(const cResource* diffuse, const std::string& texture_name, const cResource* opacity);

    // The surface is released; restoring makes it again from the source image, or from the two
    // resources for a texture built from them.
    void OnDeviceLost() override;
    void OnDeviceRestore() override;

    IDirectDrawSurface7* m_pSurface = nullptr;
    cSharedPtr<Image> m_image; // the source image; none kept by a texture built from resources
    uint32_t m_bytes_uploaded = 0;
    // The resources a texture built from them reads its pictures from.
    std::string m_diffuse_name;
    std::string m_opacity_name;
    bool m_from_resources = false;
    bool m_surface_pending = false; // the shared image is made into a surface at the first Set
    bool m_build_deferred = false;  // built from resources once BuildDeferred or a use comes to it

    // What a texture built from resources was built from, for the restore to compare.
    struct ImageStamp {
        uint32_t width = 0;
        uint32_t height = 0;
        uint32_t depth = 0;
        uint32_t crc = 0; // of the pixel bytes
        static ImageStamp Of(const Image& image);
        bool operator==(const ImageStamp&) const = default;
    };
    ImageStamp m_built;

private:
    // The image of the two resources, with the warnings of BuildImage when warn is set.
    static Image BuildImage(const cResource* diffuse, const std::string& texture_name, const cResource* opacity,
                            bool warn);
    // The surface made from the two resources' image, which is let go afterwards.
    void CreateSurfaceFromResources(bool first);
    // Writes one level into a temporary surface of its size and blits it onto the destination.
    void UploadLevel(IDirectDrawSurface7* destination, const DDPIXELFORMAT& format, const Image* level_image,
                     uint32_t width, uint32_t height, bool alpha);
    void ReleaseSurface();
    // The list of waiting textures, oldest first: joining its end and leaving it.
    void JoinDeferred();
    void LeaveDeferred();

    Texture2D_D3D7* m_deferred_previous = nullptr;
    Texture2D_D3D7* m_deferred_next = nullptr;
};
