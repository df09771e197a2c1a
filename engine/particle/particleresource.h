// ParticleResource: type "particle" (files "psf"), the template particle system that showable systems are
// copied from. ParticlesResource: type "particles", declared in resource lists: the template of its name
// drawn with the shader of its name.
#pragma once

#include "engine/core/resources/typedresource.h"

class CameraHandle;
class ParticleSystem;

// The camera templates are made with: the GUI camera, installed by the GUI system (which sits above the
// renderer). Without it templates get no camera.
using ParticleCameraSource = CameraHandle* (*)();
void SetParticleCameraSource(ParticleCameraSource source);

class ParticleResource : public cTypedResource<ParticleResource> {
public:
    static constexpr const char* TYPE_NAME = "particle";
    static void RegisterType();

    ParticleResource(const std::string& name, const cResourceSource& source);

    // Reads the template (shader "particle") and hides its batch; false, holding nothing, without data.
    bool Load() override;
    bool Unload() override;
    void LoadDescription(const cXmlNode& element) override;
    ~ParticleResource() override;

    ParticleSystem* m_template = nullptr;
};

class ParticlesResource : public cTypedResource<ParticlesResource> {
public:
    static constexpr const char* TYPE_NAME = "particles";
    static void RegisterType();

    ParticlesResource(const std::string& name, const cResourceSource& source);

    // Takes the "particle" resource of the name and binds the "shader" resource of the name to its
    // template's batch.
    bool Load() override;
    // Releases the "particle" resource.
    bool Unload() override;
    void LoadDescription(const cXmlNode& element) override;
    ~ParticlesResource() override;

    ParticleResource* m_particle = nullptr; // counted
};

// Reassigns pointer to the named template with one reference of its own; a missing name leaves it empty.
void AssignParticleCStr(ParticleResource*& pointer, const char* name);
