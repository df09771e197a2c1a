// Test fixture for the GUI's resource types: the resource manager of ResourceTest with the types "text",
// "font" and "font_file" registered, and the manager's groups read from the content folder.
#pragma once

#include "engine/core/resources/resource_fixture.h"
#include "gui/include/guifontresource.h"
#include "gui/include/guitextresource.h"

class GUIResourceTest : public ResourceTest {
protected:
    void StartManager() override {
        ResourceTest::StartManager();
        RegisterFontResourceTypes();
        cGUITextResource::RegisterType();
    }
};
