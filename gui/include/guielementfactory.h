// GUIElementFactory: element name -> creator of the window class, so that XML, forms and game code make
// windows by type name. Each class registers under the name its GetTypeName answers.
#pragma once

#include "engine/core/singleton.h"

#include <map>
#include <string>

class GUIWindow;

// Makes a new window of one class with that name under that parent.
using GUIElementCreator = GUIWindow* (*)(const std::string& name, GUIWindow* parent);

class GUIElementFactory : public cSingletonBase {
public:
    static GUIElementFactory* Instance();
    static GUIElementFactory* CreateInstance();
    static bool IsAlive();

    // Registers the element classes the library has.
    GUIElementFactory();
    ~GUIElementFactory() override;

    // A new window of the type, or null for a type that is not registered.
    GUIWindow* Create(const std::string& type, const std::string& name, GUIWindow* parent) const;
    // Enters or replaces a creator.
    void Register(const std::string& type, GUIElementCreator creator);

    std::map<std::string, GUIElementCreator> m_creators;
};
