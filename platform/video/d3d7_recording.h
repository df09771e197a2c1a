// The recording backend of the Direct3D layer, in the test library only: once registered, selecting
// D3D7Backend::Recording in the control gives devices that log their calls to D3D7CallLog.
#pragma once

// Makes the recording backend available to the layer; tests, benchmarks and fuzz entries call it first.
void D3D7RegisterRecordingBackend();

#include <string>
#include <vector>

// The device state of each draw recorded since this list was last cleared, as bytes: render and stage
// states, bound textures, transforms, viewport, material and lights. Equal bytes are equal states.
std::vector<std::string>& D3D7RecordedDrawStates();
