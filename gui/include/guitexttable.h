// GUITextTable: the text table of the active language, a handle holding one reference on a "text"
// resource (or none). The GUI system owns one; the game base sets its resource at start-up. Lookups of
// missing ids and sections give an empty text and enter it, so a later lookup gives the same empty text.
#pragma once

#include "engine/core/resources/resource.h"

#include <string>

class cGUITextResource;

class GUITextTable : public cResourceHandle {
public:
    // The held text resource, or null.
    cGUITextResource* GetResource() const;

    // The text under the lower-cased id among all texts; empty without a resource or for a missing id.
    std::u16string GetText(const std::string& id) const;
    // The text under the lower-cased id in the section named exactly as given (section names are stored
    // in lower case, so one with capitals never matches); empty without a resource or when either is missing.
    std::u16string GetSectionText(const std::string& section, const std::string& id) const;
};
