// HintWindow: the speech windows of the hero and the other speakers. Each speaker type of
// "levels\text\hint_types" has a form window and a place; types naming the same form share one window.
// The window shows the current phrase of the one running dialog and advances it on a click.
#pragma once
#include "engine/core/maths/vector3.h"
#include "engine/core/singleton.h"

#include <map>
#include <string>

class cSoundResource;
class GUIFormWindow;
class HintDialog;

class HintWindow : public cSingletonBase {
public:
    static constexpr const char* HINT_TYPES_RESOURCE = "levels\\text\\hint_types";

    // The singleton; created with its windows on first use.
    static HintWindow* Instance();
    static HintWindow* CreateInstance();
    // The running instance, or null; never creates one.
    static HintWindow* Current();

    // Reads the speaker types and builds one speech window per form under the window "hint_window".
    HintWindow();
    // The windows belong to the window tree; only the maps and the sound go.
    ~HintWindow() override;

    // The dialog becomes the running one and its phrase is shown; another running dialog is not ended.
    void SetDialog(HintDialog* dialog);
    // Shows the current phrase of the running dialog, or hides every speech window without one. A dialog
    // whose counter is past its phrases ends.
    void ShowPhrase();
    // Advances the running dialog on a click that reaches its speech window.
    void Update();
    // Forgets the running dialog when it is this one (its owner is about to delete it), hiding the windows.
    void DropDialog(const HintDialog* dialog);
    // Some speech window is on the screen: shown, appearing, or fading out after the last phrase.
    bool IsBubbleShown() const;

    struct SpeakerType {
        float x = 0.0f;
        float y = 0.0f;
        float text_length = 0.0f;
    };

    cSoundResource* m_sound = nullptr;                           // one reference held
    std::map<std::string, GUIFormWindow*> m_windows_by_resource; // owned by the window tree
    HintDialog* m_dialog = nullptr;                              // not owned
    bool m_refresh = false;
    std::map<std::string, SpeakerType> m_types;
    std::map<std::string, cVector3> m_positions;
    std::map<std::string, GUIFormWindow*> m_windows; // owned by the window tree

    // Reads the speaker types into the maps and builds the speech windows that are not built yet.
    void LoadTypes();

private:
    // True when the window of the type lies on the input capture chain from "root", or no window captures.
    bool ClickReaches(const GUIFormWindow* window) const;
    static void ClearLines(GUIFormWindow* window, int count);
};
