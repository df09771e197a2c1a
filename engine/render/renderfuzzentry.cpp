/*
 * Feeds raw bytes to the picture, shader and particle readers through a memory stream. Each entry
 * returns 0 whether or not the bytes parse, since a rejected input is a normal result. The shader
 * and particle entries go further once a read succeeds: one writes the description and reads it
 * back, the other runs a copied system.
 */
#include "engine/render/renderfuzzentry.h"

#include "engine/core/files/memorystream.h"
#include "engine/core/fuzzentry.h"
#include "engine/model/spritebatch.h"
#include "engine/particle/particlesystem.h"
#include "engine/shaders/shaderdescriptor.h"
#include "engine/texture/image.h"
#include "engine/texture/jpegcodec.h"
#include "engine/texture/tgacodec.h"
#include "platform/video/d3d7_control.h"
#include "platform/video/d3d7_recording.h"

int FuzzTgaReader(const uint8_t* data, size_t size) {
    cMemoryStream stream;
    FillFuzzStream(stream, data, size);
    Image image;
    TgaCodec().Read(image, stream);
    return 0;
}

int FuzzJpegReader(const uint8_t* data, size_t size) {
    cMemoryStream stream;
    FillFuzzStream(stream, data, size);
    Image image;
    JpegCodec().Read(image, stream);
    return 0;
}

int FuzzShaderReader(const uint8_t* data, size_t size) {
    cMemoryStream stream;
    FillFuzzStream(stream, data, size);
    ShaderDescriptor description;
    if (!description.Read(stream, "fuzz"))
        return 0;
    cMemoryStream written;
    description.Write(written);
    // Rewinds so that the second read starts at the first byte written.
    written.Seek(0, SEEK_ORIGIN_BEGIN);
    ShaderDescriptor again;
    again.Read(written, "fuzz");
    return 0;
}

int FuzzParticleReader(const uint8_t* data, size_t size) {
    // The system's sprite batch needs the graphics system: keep it off any real device.
    D3D7RegisterRecordingBackend();
    // Must be selected before the first ParticleSystem is constructed.
    D3D7GetControl().backend = D3D7Backend::Recording;
    cMemoryStream stream;
    FillFuzzStream(stream, data, size);
    ParticleSystem template_system;
    if (!template_system.Load(stream, "fuzz", nullptr))
        return 0;
    // The template stays hidden; only the copy is shown and run.
    template_system.SetVisible(false);
    ParticleSystem system(template_system);
    system.SetVisible(true);
    system.m_emitting = 1;
    // Eight steps of 0.25 advance the system by 2.0 in total.
    for (int frame = 0; frame < 8; ++frame) {
        system.Update(0.25f);
        if (system.m_batch)
            system.m_batch->Update();
    }
    return 0;
}
