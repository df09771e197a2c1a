#include "engine/render/deviceobject.h"

#include <algorithm>

std::vector<DeviceObject*>& DeviceObjectList() {
    // Never freed: objects destroyed late in process exit still find the list.
    static auto* list = new std::vector<DeviceObject*>();
    return *list;
}

void DeviceObject::Register() {
    DeviceObjectList().push_back(this);
}

bool DeviceObject::Unregister() {
    std::vector<DeviceObject*>& list = DeviceObjectList();
    auto found = std::find(list.begin(), list.end(), this);
    if (found == list.end())
        return false;
    list.erase(found);
    return true;
}
