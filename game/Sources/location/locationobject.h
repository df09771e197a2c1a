// LocationObject: one scene object of a location: an item lying in the scene ("i"), a door or zone ("b"),
// a picture ("f"), or an animated character. It fades its model in and out when the script shows or
// hides it, tests every frame whether the cursor's pick ray hits its model and whether the left button
// went down over it, lights its "_a" overlay while the cursor rests on it, plays the random animations and
// switches the sprite textures of a character, and keeps the small state the location saves.
#pragma once
#include "engine/core/maths/vector3.h"

#include <cstdint>
#include <string>
#include <vector>

class ModelInstance;
class ShaderResource;
struct CharacterRecord;
struct ObjectState;
struct Ray;

// Builds the box of a model whose box was never built (a static mesh's box is not rebuilt by its updates),
// so that picking and frame tests see where it is drawn.
void EnsureBounds(ModelInstance& model);

class LocationObject {
public:
    static constexpr int KIND_ITEM = 0;
    static constexpr int KIND_ZONE = 1;
    static constexpr int KIND_PICTURE = 2;

    static constexpr int STATE_HIDDEN = 0;
    static constexpr int STATE_HIDING = 1;
    static constexpr int STATE_SHOWN = 2;
    static constexpr int STATE_SHOWING = 3;

    // Shown, disabled, not yet visible; a character of the database starts its first animation.
    LocationObject(ModelInstance* model, int kind, const std::string& name, const std::u16string& tooltip);
    // Releases the character's shaders; the models belong to the scene.
    virtual ~LocationObject();
    LocationObject(const LocationObject&) = delete;
    LocationObject& operator=(const LocationObject&) = delete;

    // The overlay, then (items only) the character, the fade and the pick against the GUI pick ray.
    void Update(float dt);
    // The same with a given pick ray and button edge, as the GUI system and the input system give them.
    void Update(float dt, const Ray& pick, bool button_went_down);
    // A fade in over one second of frame time; the script waits on m_result.
    void StartShow();
    // A fade out over one second of frame time.
    void StartHide();
    // Shown or hidden at once; m_result is left as it was.
    void SetShown(bool shown);
    // The owning location is active.
    void SetVisible(bool visible);
    // Attaches the "_a" model: drawn while the object is visible, transparent until the cursor lights it.
    void SetOverlay(ModelInstance* model);
    // The model and the overlay are drawn when visible and in state 1, 2 or 3.
    void ApplyVisibility();
    bool IsShown() const { return m_state == STATE_SHOWN; }
    void SaveState(ObjectState& state) const;
    // The saved flags, fade and state (a state outside 0 to 3 counts as shown), then the visibility.
    void RestoreState(const ObjectState& state);
    std::u16string GetTooltip() const { return m_tooltip_text; }
    // The centre of the model's box in model space.
    cVector3 GetBoundsCentre() const;

    ModelInstance* m_model = nullptr;   // owned by the scene
    ModelInstance* m_overlay = nullptr; // owned by the scene
    int m_kind = KIND_ITEM;
    std::string m_name;
    std::u16string m_tooltip_text;
    bool m_enabled = false;
    bool m_clicked = false;
    bool m_hovered = false;
    bool m_visible = false;
    int m_state = STATE_SHOWN;
    std::string m_result;
    float m_fade = 1.0f;
    const CharacterRecord* m_character = nullptr; // owned by the character database
    // One per texture of the character that has a shader, with the index of its texture.
    struct CharacterShader {
        size_t texture = 0;
        ShaderResource* shader = nullptr; // one reference held
    };
    std::vector<CharacterShader> m_character_shaders;

private:
    void SetAlpha(ModelInstance* model, float alpha);
    void UpdateOverlay(float dt);
    void UpdateCharacterAnimation();
    void UpdateCharacterTexture();
    void UpdateFade(float dt);
};
