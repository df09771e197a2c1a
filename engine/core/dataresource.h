// cDataResource: type "data", the raw bytes of a resource held in memory. It is also the class of every
// resource whose type name is empty or not registered.
#pragma once

#include "engine/core/memorystream.h"
#include "engine/core/resource.h"

class cDataResource : public cResource {
public:
    static constexpr const char* TYPE_NAME = "data";
    // The registered "data" resources by name.
    static cResourceMap& Registry();

    cDataResource(const std::string& name, const cResourceSource& source);

    // Reads the whole source into memory; false when the source has nothing to read.
    bool Load() override;
    // Frees the bytes.
    bool Unload() override;
    void Register() override;
    void Unregister() override;
    const char* GetTypeName() const override { return TYPE_NAME; }

    cMemoryStream m_data;
};

cResource* CreateDataResource(const std::string& name, const cResourceSource& source);
