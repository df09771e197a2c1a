/*
 * Streams a decoder's PCM through a DirectSound buffer used as a ring, and drives the fades, the
 * volume and the end of the sound from one state value. Start clears the counters and runs one
 * Update to fill the buffer before playback; later passes of Update move the fade on and let
 * FillBuffer replace what the play cursor has passed. m_last_play_cursor is where the next write
 * begins, and m_queued_bytes counts decoded bytes not yet played. The streaming thread may already
 * see a channel while it is being started, so cSoundInstance::Start holds the device lock around
 * that call.
 */
#include "engine/sound/soundchannel.h"

#include "engine/sound/sounddecoder.h"
#include "engine/sound/soundresource.h"
#include "engine/sound/soundsystem.h"

#include <algorithm>
#include <cstring>

// The scale is linear in decibels: volume 0.5 gives a = 0.5 and -2500, which is -25 dB. Below a
// volume of about 0.03 the result jumps to DSBVOLUME_MIN, because the line by itself would end at
// -5000, short of silence.
LONG VolumeToAttenuation(float volume) {
    const float a = 1.0f - std::clamp(volume, 0.0f, 1.0f);
    if (a > 0.97f)
        return DSBVOLUME_MIN;
    return static_cast<LONG>(a * -5000.0f);
}

cSoundChannel* cSoundChannel::Create(cSoundDecoder* decoder, const void* source) {
    if (!decoder || !g_sound_system_alive)
        return nullptr;
    IDirectSoundBuffer* buffer = cSoundSystem::Instance()->GetDevice().CreateBuffer(*decoder->GetFormat());
    if (!buffer)
        return nullptr;
    return new cSoundChannel(decoder, source, buffer);
}

cSoundChannel::cSoundChannel(cSoundDecoder* decoder, const void* source, IDirectSoundBuffer* buffer)
    : m_decoder(decoder), m_buffer(buffer), m_source(source) {
    // If the query fails, m_buffer_bytes stays 0 and FillBuffer returns at once.
    DSBCAPS caps{};
    caps.dwSize = sizeof(DSBCAPS);
    if (SUCCEEDED(m_buffer->GetCaps(&caps)))
        m_buffer_bytes = caps.dwBufferBytes;
}

cSoundChannel::~cSoundChannel() {
    if (g_sound_system_alive)
        cSoundSystem::Instance()->RemoveChannel(this);
    m_buffer->Release();
    // The decoder goes before the resource reference, since its stream may still read from what
    // the resource holds.
    delete m_decoder;
    if (m_resource)
        ReleaseResource(m_resource);
}

void cSoundChannel::HoldResource(cSoundResource* resource) {
    // The new reference is taken before the old one is dropped, so holding the same resource again
    // cannot free it in between. Null just drops the held one.
    if (resource)
        resource->AddRef();
    if (m_resource)
        ReleaseResource(m_resource);
    m_resource = resource;
}

void cSoundChannel::Start(bool fade) {
    m_decoder->Rewind();
    m_buffer->Stop();
    m_buffer->SetCurrentPosition(0);
    m_queued_bytes = 0;
    m_last_play_cursor = 0;
    m_played_bytes = 0;
    m_still_seconds = 0.0f;
    // A stopped channel is filled again too, so a restart never plays what the buffer held before.
    if (m_state == CHANNEL_STOPPED)
        m_state = CHANNEL_NEW;
    // With no queued bytes FillBuffer takes the whole buffer as free, and zero seconds leave the
    // fade clock where it is. The final state is set only after this pass.
    Update(0.0f);
    if (fade && m_decoder->IsLooping()) {
        ApplyVolume(0.0f);
        m_fade_time = SOUND_FADE_TIME;
        m_state = CHANNEL_FADE_IN;
    } else {
        ApplyVolume(m_volume);
        m_state = CHANNEL_PLAYING;
    }
    m_buffer->Play(0, 0, DSBPLAY_LOOPING);
}

void cSoundChannel::Update(float seconds) {
    // Kept for FillBuffer, which needs the pass length to tell a stalled cursor from one that may
    // have gone all the way round.
    m_pass_seconds = seconds;
    m_fade_time -= seconds;
    if (m_state >= CHANNEL_STOPPED)
        return;
    if (m_state == CHANNEL_FADE_IN) {
        if (m_fade_time > 0.0f) {
            // The fade clock counts down: with a quarter of SOUND_FADE_TIME left, a fade-in stands
            // at three quarters of m_volume and a fade-out at one quarter.
            ApplyVolume((SOUND_FADE_TIME - m_fade_time) * m_volume / SOUND_FADE_TIME);
        } else {
            m_state = CHANNEL_PLAYING;
            ApplyVolume(m_volume);
        }
    } else if (m_state == CHANNEL_FADE_OUT) {
        if (m_fade_time > 0.0f) {
            ApplyVolume(m_fade_time * m_volume / SOUND_FADE_TIME);
        } else {
            m_state = CHANNEL_STOPPED;
            m_buffer->Stop();
        }
    }
    FillBuffer();
}

void cSoundChannel::Silence(uint32_t offset, uint32_t bytes) {
    LPVOID part1 = nullptr;
    LPVOID part2 = nullptr;
    DWORD bytes1 = 0;
    DWORD bytes2 = 0;
    if (FAILED(m_buffer->Lock(offset, bytes, &part1, &bytes1, &part2, &bytes2, 0)))
        return;
    // 8-bit PCM is unsigned with its midpoint at 0x80; a zero there would be full negative swing,
    // not silence.
    const int value = m_decoder->GetFormat()->wBitsPerSample == 8 ? 0x80 : 0;
    std::memset(part1, value, bytes1);
    if (part2)
        std::memset(part2, value, bytes2);
    m_buffer->Unlock(part1, bytes1, part2, bytes2);
}

void cSoundChannel::FillBuffer() {
    const uint32_t size = m_buffer_bytes;
    if (size == 0)
        return;
    DWORD play = 0;
    m_buffer->GetCurrentPosition(&play, nullptr);
    const uint32_t last = m_last_play_cursor;
    // A cursor that stands still through a pass shorter than the buffer means the output has not played
    // (it starts late or stalls): nothing was consumed, and the queued sound must not be overwritten.
    const WAVEFORMATEX* format = m_decoder->GetFormat();
    const float buffer_seconds = float(size) / (float(format->nBlockAlign) * float(format->nSamplesPerSec));
    if (m_queued_bytes != 0 && play == last && m_pass_seconds < buffer_seconds) {
        m_still_seconds += m_pass_seconds;
        // A two-second sound is given up after more than three seconds without cursor movement. A
        // looping sound waits without limit.
        if (!m_decoder->IsLooping() && m_still_seconds > m_decoder->GetDuration() + SOUND_STALL_MARGIN) {
            m_state = CHANNEL_STOPPED;
            m_buffer->Stop();
        }
        return;
    }
    m_still_seconds = 0.0f;

    uint32_t consumed;
    // Nothing is queued on a first fill or after a rewind, so the whole ring is written and the
    // played count starts over.
    if (m_queued_bytes == 0) {
        consumed = size;
        m_played_bytes = 0;
    } else {
        // The cursor may have wrapped: with size 1000, last 900 and play 100, 200 bytes were
        // consumed. Equal cursors get here only after a pass at least as long as the buffer, and
        // count as one full turn.
        consumed = last < play ? play - last : size - last + play;
        m_played_bytes += consumed;
    }
    // The consumed span can include silence written after the sound, so the count stops at 0
    // instead of wrapping below it.
    m_queued_bytes = m_queued_bytes > consumed ? m_queued_bytes - consumed : 0;
    uint32_t rest = consumed;

    if (!m_decoder->IsFinished()) {
        LPVOID part1 = nullptr;
        LPVOID part2 = nullptr;
        DWORD bytes1 = 0;
        DWORD bytes2 = 0;
        // A lost or refused lock leaves the pass without writing; the next pass tries again.
        if (FAILED(m_buffer->Lock(last, consumed, &part1, &bytes1, &part2, &bytes2, 0)))
            return;
        uint32_t got = m_decoder->Read(part1, bytes1);
        m_queued_bytes += got;
        rest -= got;
        // The wrapped part is filled only when the first part is full; otherwise the decoded sound
        // would have a gap in it.
        if (!m_decoder->IsFinished() && part2 && got == bytes1) {
            got = m_decoder->Read(part2, bytes2);
            m_queued_bytes += got;
            rest -= got;
        }
        m_buffer->Unlock(part1, bytes1, part2, bytes2);
    }
    // Silence after the last decoded byte, up to the end of the region.
    if (rest > 0)
        Silence(static_cast<uint32_t>((uint64_t(last) + consumed - rest) % size), rest);

    // Done once the decoder has ended and everything it gave has been played, even when that is less
    // than the length it reported.
    if (m_decoder->IsFinished() && (m_queued_bytes == 0 || m_played_bytes >= m_decoder->GetLength())) {
        m_state = CHANNEL_STOPPED;
        m_buffer->Stop();
    }
    m_last_play_cursor = play;
}

void cSoundChannel::Poll() {
    if (m_state == CHANNEL_PLAYING && !IsBufferPlaying()) {
        m_state = CHANNEL_STOPPED;
        m_buffer->Stop();
    }
}

void cSoundChannel::Resume() {
    m_buffer->Play(0, 0, DSBPLAY_LOOPING);
    // A fade-out turns back into a fade-in without a rewind, and a playing channel just goes on.
    // Any other state starts the sound from its beginning.
    if (m_state == CHANNEL_FADE_OUT)
        m_state = CHANNEL_FADE_IN;
    else if (m_state != CHANNEL_PLAYING)
        Start(m_decoder->IsLooping());
}

void cSoundChannel::Rewind() {
    m_decoder->Rewind();
    m_buffer->Stop();
    m_queued_bytes = 0;
    m_last_play_cursor = 0;
}

void cSoundChannel::FadeOut() {
    m_state = CHANNEL_FADE_OUT;
    m_fade_time = SOUND_FADE_TIME;
}

void cSoundChannel::Stop() {
    m_state = CHANNEL_STOPPED;
    m_buffer->Stop();
}

void cSoundChannel::SetLooping(bool looping) {
    m_decoder->SetLooping(looping);
}

bool cSoundChannel::IsLooping() const {
    return m_decoder->IsLooping();
}

void cSoundChannel::SetVolume(float volume) {
    volume = std::clamp(volume, 0.0f, 1.0f);
    if (volume == m_volume)
        return;
    m_volume = volume;
    // During a fade this level lasts until the next Update, which scales the new m_volume by the
    // fade.
    ApplyVolume(volume);
}

void cSoundChannel::ApplyVolume(float volume) {
    m_buffer->SetVolume(VolumeToAttenuation(volume));
}

bool cSoundChannel::IsBufferPlaying() const {
    DWORD status = 0;
    return SUCCEEDED(m_buffer->GetStatus(&status)) && (status & DSBSTATUS_PLAYING) != 0;
}
