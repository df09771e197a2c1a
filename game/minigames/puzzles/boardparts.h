// What the board puzzles do with their form's elements: the element's model, its pick against the cursor,
// the time and end of its animation, its world box, and the looping sounds they start and stop.
#pragma once

#include "engine/core/vector3.h"

#include <string>

class GUIWindow;
class ModelInstance;
class cSoundResource;

// The window's model, or null.
ModelInstance* BoardModel(const GUIWindow* window);
// The window's model is hit by the GUI pick ray through the cursor; false without a window or a model.
bool BoardUnderCursor(const GUIWindow* window);
// Selects the named animation (time 0); nothing without a model.
void BoardSelect(GUIWindow* window, const char* name);
// The time of the model's animation; 0 without a model.
float BoardTime(const GUIWindow* window);
void BoardSetTime(GUIWindow* window, float time);
// The time at which the current animation ends, its frame count; 0 without a model.
float BoardEnd(const GUIWindow* window);
// The model's animation is playing.
bool BoardPlaying(const GUIWindow* window);
// The world box of the window's model: its centre, minimum and maximum; false without a model.
bool BoardBox(const GUIWindow* window, cVector3* centre, cVector3* minimum, cVector3* maximum);
// The world boxes of both models overlap, touching included; false when either has no model.
bool BoardsOverlap(const GUIWindow* a, const GUIWindow* b);
// Starts the sound, looping or once; an empty handle plays nothing.
void BoardPlay(cSoundResource* sound, bool loop);
void BoardStop(cSoundResource* sound);
void BoardStopAll();
