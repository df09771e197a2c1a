// What several puzzles do with their form's elements: show and hide them, test them against the cursor's
// pick ray, read and set the time of their model's animation, take their world boxes, turn a value by a
// drag around a centre, and start and stop their sounds.
#pragma once

#include "engine/core/maths/vector3.h"
#include "gui/include/guimodelutil.h"

#include <cstddef>

class GUIWindow;
class ModelInstance;
class cSoundResource;

// The window's own visible flag, applied under its parent's effective visibility (or alone without one).
void ShowElement(GUIWindow* window, bool visible);
// The window's model is hit by the GUI pick ray through the cursor; false without a window or a model.
bool IsUnderCursor(const GUIWindow* window);
// The window's model takes its place (and world box) now rather than at the next render pass, which skips
// hidden windows.
void PlaceElementNow(GUIWindow* window);
// The time of the model's current animation; 0 without a model.
float AnimationTime(const ModelInstance* model);
void SetAnimationTime(ModelInstance* model, float time);
// Selects the named animation at time 0; nothing without a model.
void SelectAnimation(ModelInstance* model, const char* name);
// The window's model is playing its animation.
bool ElementPlaying(const GUIWindow* window);
// The world box of the window's model: its centre, minimum and maximum; false without a model.
bool ElementBox(const GUIWindow* window, cVector3* centre, cVector3* minimum, cVector3* maximum);
// The world boxes of both models overlap, touching included; false when either has no model.
bool ElementsOverlap(const GUIWindow* a, const GUIWindow* b);

// One drag step around centre from last to point: the fraction of a full turn the cursor went (at most a
// quarter), positive clockwise (y growing upward), negative counter-clockwise.
float DragTurn(const cVector3& centre, const cVector3& last, const cVector3& point);

// A code of the program read from the configuration key: a number of 1 to max_digits decimal digits, or
// fallback when the key is unset or holds anything else.
int ReadCodeSetting(const char* key, int fallback, size_t max_digits);

// The buzz of the code puzzles when a code is complete and wrong.
constexpr const char* WRONG_CODE_SOUND = "audio\\game\\fail01";

// Starts the sound, looping or once; an empty handle plays nothing.
void PlayPuzzleSound(cSoundResource* sound, bool loop);
void StopPuzzleSound(cSoundResource* sound);
void StopPuzzleSounds();
