/*
 * Drives one input through loading, animation, bounds and picking; a refused file still goes
 * through every step, with an empty model, and the result is 0 either way.
 */
#include "engine/model/modelfuzzentry.h"

#include "engine/core/files/memorystream.h"
#include "engine/core/fuzzentry.h"
#include "engine/model/model.h"
#include "engine/model/modelinstance.h"
#include "platform/video/d3d7_control.h"
#include "platform/video/d3d7_recording.h"

int FuzzModelListReader(const uint8_t* data, size_t size) {
    // Instances bind shaders as frame listeners of the graphics system: keep it off any real device.
    D3D7RegisterRecordingBackend();
    D3D7GetControl().backend = D3D7Backend::Recording;
    cMemoryStream stream;
    FillFuzzStream(stream, data, size);
    auto* model = new Model("fuzz", stream);
    const ModelHandle handle(model);
    ModelInstance instance(handle, nullptr, 0);
    instance.SetBoundingBox(&model->m_bounds);
    // An empty model has no frames, and 0 - 1 would wrap to 4294967295.
    const uint32_t last = model->m_frame_count ? model->m_frame_count - 1 : 0;
    instance.EvaluateControllers(0, last, 0.5f);
    instance.ApplyControllers(0, last, 0.5f);
    BoundingBox box;
    instance.ComputeLocalBounds(box);
    const cVector3 centre = instance.m_bounds.m_center;
    float distance = 0.0f;
    // The segment runs along z from 1000 before the box's centre to 1000 past it.
    instance.Pick({centre - cVector3(0, 0, 1000), {0, 0, 2000}}, &distance);
    return 0;
}
