// The menus' small dialogs as a test's "forms.resource" describes them (without animations), and a click
// on a named child of a window.
#pragma once

#include "gui/include/guievents.h"
#include "gui/include/guiwindow.h"

#include <string>

// The yes/no box and the OK box: a title, one line of text and the buttons.
inline const std::string YES_NO_DIALOG_FORM = R"(
  <resource name="gui\windows\yes_no_small_window" type="form">
    <form><static name="title_text_0"/><static name="main_text_0"/><button name="yes"/><button name="no"/></form>
  </resource>)";
inline const std::string OK_DIALOG_FORM = R"(
  <resource name="gui\windows\ok_small_window" type="form">
    <form><static name="title_text_0"/><static name="main_text_0"/><button name="ok"/></form>
  </resource>)";
// The dialog that asks for a player's name.
inline const std::string NAME_DIALOG_FORM = R"(
  <resource name="gui\windows\profile_small_window" type="form">
    <form>
      <static name="title_text_0"/><static name="main_text_0"/>
      <editbox name="edit_box_name"/><button name="ok_btn"/><button name="cancel_btn"/>
    </form>
  </resource>)";

// Raises the child's click event, as a click on it does.
inline void Click(GUIWindow* window, const char* name) {
    GUIWindow* child = window->FindChild(name);
    child->RaiseEvent(child->m_events[GUI_EVENT_CLICK]);
}
