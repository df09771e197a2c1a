// Test control of the DirectSound layer: a manual-clock backend in place of the SDL output. While it is
// selected, DirectSoundCreate opens a device whose play cursors move only when the test advances the
// clock; mixed output can be captured to check levels.
#pragma once

#include "platform/audio/dsound.h"

#include <cstdint>
#include <vector>

// Selects the manual backend for the devices created from now on; a missing device makes
// DirectSoundCreate fail. rate is the output rate of the manual mixer.
void DirectSoundScriptSelect(bool device_present = true, uint32_t rate = 44100);
// Back to the real backend.
void DirectSoundScriptRelease();
// True while a manual device is open.
bool DirectSoundScriptIsOpen();
// True once the primary buffer was played.
bool DirectSoundScriptIsStarted();
// Mixes the given time at the manual rate; every playing buffer's cursor advances at its own rate.
void DirectSoundScriptAdvance(uint32_t milliseconds);
// Mixes exactly frames output frames.
void DirectSoundScriptAdvanceFrames(uint32_t frames);
// Interleaved stereo mixed since the last call (capture is always on while a device is open).
std::vector<int16_t> DirectSoundScriptTakeOutput();
// Secondary buffers of the open device.
int DirectSoundScriptBufferCount();
// The ring of a secondary buffer and its applied volume.
const std::vector<uint8_t>& DirectSoundScriptBufferBytes(IDirectSoundBuffer* buffer);
LONG DirectSoundScriptBufferVolume(IDirectSoundBuffer* buffer);
