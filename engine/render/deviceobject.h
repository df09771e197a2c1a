// DeviceObject: the part of every object that holds device resources. It is listed from construction
// to destruction, and the render system tells every listed object when the device goes away and when
// it is back.
#pragma once

#include <vector>

class DeviceObject {
public:
    DeviceObject() { Register(); }
    DeviceObject(const DeviceObject&) : DeviceObject() {}
    DeviceObject& operator=(const DeviceObject&) { return *this; }
    virtual ~DeviceObject() { Unregister(); }

    // Release the device resources.
    virtual void OnDeviceLost() {}
    // Create them again.
    virtual void OnDeviceRestore() {}

    // Appends the object to the list.
    void Register();
    // Removes its first occurrence, keeping the order of the others; true when it was found.
    bool Unregister();
};

// Every device object, in construction order (not owned; lives until process exit).
std::vector<DeviceObject*>& DeviceObjectList();
