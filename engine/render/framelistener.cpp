#include "engine/render/framelistener.h"

#include "engine/render/graphicssystem.h"

FrameListener::FrameListener() {
    if (GraphicsSystem* graphics = GraphicsSystem::Instance())
        graphics->AddFrameListener(this);
}

FrameListener::~FrameListener() {
    if (GraphicsSystem* graphics = GraphicsSystem::Existing())
        graphics->RemoveFrameListener(this);
}
