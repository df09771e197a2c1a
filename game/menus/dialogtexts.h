// Filling a dialog's texts: the continuation statics (property "link" is "true") are emptied first, so
// that no line of an earlier, longer text remains, then the title and the text go into "title_text_0"
// and "main_text_0"; a text that does not fit its static continues along the link chain.
#pragma once

#include "engine/core/delegate.h"
#include "gui/include/guievents.h"
#include "gui/include/guiwindow.h"

#include <string>
#include <vector>

class GUIFont;

class ProfileList;

// The window's text: a static's or an edit box's text set directly (no escape conversion), any other
// window's "text".
void SetWindowText(GUIWindow* window, const std::u16string& text);
void FillDialogTexts(GUIWindow* dialog, const std::u16string& title, const std::u16string& text);
// before + text + after, the text cut at its end and an ellipsis put after it where the whole would be
// wider than width in any of the fonts (a surrogate pair stays whole, spaces before the ellipsis go).
std::u16string CutToWidth(const std::u16string& before, const std::u16string& text, const std::u16string& after,
                          float width, const std::vector<const GUIFont*>& fonts);
// The width of the window's box and the fonts it draws its text in: a static's helper model and font, a
// menu item's selection model and both its fonts. No fonts for any other window.
float TextBoxWidth(const GUIWindow* window, std::vector<const GUIFont*>& fonts);
// Sets the window's text to before + name + after, the name cut to what the window's box holds.
void SetWindowName(GUIWindow* window, const std::u16string& before, const std::u16string& name,
                   const std::u16string& after = std::u16string());
// Binds a member handler of target to the event of the named child; nothing when the child is missing.
template <class T>
void BindChildEvent(GUIWindow* parent, const std::string& child, const char* event, T* target,
                    void (T::*handler)(uintptr_t)) {
    BindEvent(parent->FindChild(child), event, target, handler);
}
// The text of the id in the current language's text table; empty without a table or id.
std::u16string GameText(const std::string& id);
// Tells the player that the game could not be saved; the game goes on.
void ReportSaveFailure();
// A name the profile list refused: the profile-name conflict when a listed profile has the name's file
// name, else the list could not be written.
void ReportRefusedName(const ProfileList& profiles, const std::u16string& name);
