// The names of the events that the widgets raise, and the binding of a window's event to a member handler.
#pragma once
#include "engine/core/delegate.h"
#include "gui/include/guiwindow.h"

#include <cstdint>

// A button or a menu item was clicked (a check box also toggles first).
constexpr const char* GUI_EVENT_CLICK = "on_click";
// A slider's value or an edit box's text changed, or a scroll moved.
constexpr const char* GUI_EVENT_CHANGE = "on_change";

// The window's event runs target's handler; nothing without a window.
template <class T> void BindEvent(GUIWindow* window, const char* event, T* target, void (T::*handler)(uintptr_t)) {
    if (window)
        window->SetEventHandler(event, cDelegatePtr(new cMethodDelegate<T>(target, handler)));
}
template <class T> void BindClick(GUIWindow* window, T* target, void (T::*handler)(uintptr_t)) {
    BindEvent(window, GUI_EVENT_CLICK, target, handler);
}
