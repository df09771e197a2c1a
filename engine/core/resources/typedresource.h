// cTypedResource: what every resource type shares. A type T derives from cTypedResource<T> (or from
// cTypedResource<T, B> to extend the resource class B) and declares its TYPE_NAME; the template gives it
// its registry by name, entered and left together with the registry of all resources, its type name and
// the creator the resource manager makes it with.
#pragma once

#include "engine/core/resources/resource.h"

#include <string>

template <class T, class Base = cResource> class cTypedResource : public Base {
public:
    cTypedResource(const std::string& name, const cResourceSource& source) : Base(name, source) {}

    // The registered resources of type T by name, which cResourceManager::Get<T> searches. Never destroyed:
    // groups unregister their resources during the teardown.
    static cResourceMap& Registry() {
        static cResourceMap* registry = new cResourceMap();
        return *registry;
    }
    // Makes a new, unregistered resource of type T; the creator the type registers with the manager.
    static cResource* Create(const std::string& name, const cResourceSource& source) { return new T(name, source); }

    void Register() override { RegisterResourceIn(this, Registry()); }
    void Unregister() override { UnregisterResourceFrom(this, Registry()); }
    const char* GetTypeName() const override { return T::TYPE_NAME; }
};
