// ImageCodecRegistry: the codecs that decode images, a service created with the first decoded image.
// It registers the TGA codec for "tga", then the JPEG codec for "jpg"; a stream is offered to the
// codecs from the last registered to the first.
#pragma once

#include "engine/core/singleton.h"

#include <map>
#include <string>
#include <vector>

class Image;
class ImageCodec;
class cStream;

class ImageCodecRegistry : public cSingletonBase {
public:
    static ImageCodecRegistry* Instance();
    static ImageCodecRegistry* CreateInstance();

    ImageCodecRegistry();
    // Deletes the codecs.
    ~ImageCodecRegistry() override;

    // Takes the codec unless it is already listed, and only then maps the extension to it.
    void Register(const std::string& extension, ImageCodec* codec);
    // Tries the codecs from the last to the first, each from the stream's position (restored after a
    // failure); true at the first success. On failure error (when given) holds why, as told by the first
    // codec that gave a reason; but when the codec of the file's extension did not take the stream for its
    // own format, the error says that it is not a picture of that extension (which is not used to read).
    bool Load(cStream& stream, Image& image, std::string* error = nullptr, const std::string& extension = {});

    std::map<std::string, ImageCodec*> m_extensions;
    std::vector<ImageCodec*> m_codecs; // owned, in registration order
};
