// Helpers the widgets share: property delegates over member functions, sound handles, the font and text
// tables of the GUI system, the stage-0 frame of a widget's look, and sibling properties.
#pragma once

#include "engine/core/delegate.h"

#include <cstdint>
#include <string>

class GUIFont;
class GUIWindow;
class ModelInstance;
class cSoundResource;
template <class T> class cSharedPtr;

// A delegate calling the owner's method with the address of a property value.
template <class T> cDelegatePtr WidgetMethod(T* owner, void (T::*method)(uintptr_t)) {
    return cDelegatePtr(new cMethodDelegate<T>(owner, method));
}

template <class T> T& WidgetValue(uintptr_t value) {
    return *reinterpret_cast<T*>(value);
}

// The handle takes one reference on the sound of that name after releasing the one it held; an empty name or
// a name that is no sound leaves it empty.
void AssignSound(cSoundResource*& handle, const std::string& name);
// Drops the handle's reference and empties it.
void ReleaseSound(cSoundResource*& handle);
// Plays the sound once; an empty handle plays nothing.
void PlaySound(cSoundResource* handle);

// The font of the GUI system's font table, or none.
cSharedPtr<GUIFont> FindGUIFont(int font_id);
// The text of the id in the GUI system's text table; empty without one.
std::u16string FindGUIText(const std::string& id);

// A warning naming the window and the attribute when the font id names no font of the font table.
void WarnUnknownFont(const GUIWindow* window, const char* attribute, int font_id);
// The font id takes the new one, the text is marked for a new layout and an unknown font is warned about;
// false, and nothing changed, when the id is the same.
bool ChangeFontId(const GUIWindow* window, const char* attribute, int new_font_id, int& font_id, bool& text_dirty);
// The text of the id; a warning naming the window when the text table has no text under it.
std::u16string FindGUITextFor(const GUIWindow* window, const std::string& id);

// The frame becomes the stage-0 time of the instance's shader animation; nothing without an instance.
void SetWidgetFrame(ModelInstance* instance, int frame);

// Every other child of the window's parent, in child order, gets the property's text (a sibling without
// the property gets a plain text value).
void SetSiblingsProperty(GUIWindow* window, const std::string& name, const std::string& text);
