// cDataResource: type "data", the raw bytes of a resource held in memory. It is also the class of every
// resource whose type name is empty or not registered.
#pragma once

#include "engine/core/files/memorystream.h"
#include "engine/core/resources/typedresource.h"

class cDataResource : public cTypedResource<cDataResource> {
public:
    static constexpr const char* TYPE_NAME = "data";

    cDataResource(const std::string& name, const cResourceSource& source);

    // Reads the whole source into memory; false when the source has nothing to read.
    bool Load() override;
    // Frees the bytes.
    bool Unload() override;

    cMemoryStream m_data;
};
