// ImageCodec: a reader (and possibly a writer) of one image file format over engine streams.
#pragma once

#include <string>

class Image;
class cStream;

class ImageCodec {
public:
    virtual ~ImageCodec() = default;
    // Decodes the stream from its position into the image; false (the image left empty) when the stream
    // does not hold a picture of this format.
    virtual bool Read(Image& image, cStream& stream) = 0;
    // Encodes the image at the stream's position; false when it cannot be written.
    virtual bool Write(const Image& image, cStream& stream) = 0;
    // Why the last Read failed; empty when it succeeded or the stream was not of this format at all.
    const std::string& GetError() const { return m_error; }

protected:
    std::string m_error;
};
