// Test control of the DirectSound layer: a manual-clock backend in place of the SDL output. While it is
// selected, DirectSoundCreate opens a device whose play cursors move only when the test advances the
// clock; mixed output can be captured to check levels.
#pragma once

#include "platform/dsound.h"

#include <cstdint>
#include <vector>

// Selects the manual backend for the devices created from now on; a missing device makes
// DirectSoundCreate fail. rate is the output rate of the manual mixer.
void DirectSoundTestSelect(bool device_present = true, uint32_t rate = 44100);
// Back to the real backend.
void DirectSoundTestRelease();
// True while a manual device is open.
bool DirectSoundTestIsOpen();
// True once the primary buffer was played.
bool DirectSoundTestIsStarted();
// Mixes the given time at the manual rate; every playing buffer's cursor advances at its own rate.
void DirectSoundTestAdvance(uint32_t milliseconds);
// Mixes exactly frames output frames.
void DirectSoundTestAdvanceFrames(uint32_t frames);
// Interleaved stereo mixed since the last call (capture is always on while a device is open).
std::vector<int16_t> DirectSoundTestTakeOutput();
// Secondary buffers of the open device.
int DirectSoundTestBufferCount();
// The ring of a secondary buffer and its applied volume.
const std::vector<uint8_t>& DirectSoundTestBufferBytes(IDirectSoundBuffer* buffer);
LONG DirectSoundTestBufferVolume(IDirectSoundBuffer* buffer);
