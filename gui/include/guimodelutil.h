// What windows and their owners read of a window's model and of the cursor: the model itself, whether the
// GUI pick ray through the cursor meets a model, the end of a model's animation, and the left button's
// press of this frame.
#pragma once

#include "engine/model/boundingbox.h"

class GUIWindow;
class ModelInstance;

// The window's model, or null.
ModelInstance* ElementModel(const GUIWindow* window);
// The GUI pick ray of this frame through the cursor; a null ray without a GUI system.
Ray CursorPickRay();
// The GUI pick ray of this frame meets the model; false without a model or a GUI system.
bool IsModelUnderCursor(const ModelInstance* model);
// The time at which the model's current animation ends (its frame count); 0 without a model.
float AnimationEnd(const ModelInstance* model);
// The left mouse button went down in this frame.
bool LeftButtonWentDown();
