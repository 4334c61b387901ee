/*
 * Keeps a source's sound state as clock readings plus a ring of play records; no samples are
 * produced here. Play and PlayOneShot first pass through Usable, then note when the sound starts
 * or ends and call Record. isPlaying and time work out their answer from the clock at each call,
 * so no per-frame update is needed.
 */
#include "platform/audio/AudioSource.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"

namespace platform {
namespace {
float SafeLength(float length) {
    return std::isfinite(length) && length > 0.f ? length : 0.f;
}
}  // namespace

void AudioSource::SetVolume(float v) {
    // std::clamp does not catch a NaN, so it is turned away first.
    if (std::isnan(v)) return;
    volume_ = std::clamp(v, 0.f, 1.f);
}

float AudioSource::Now() const {
    return gameObject().world().unscaledTime();
}

bool AudioSource::Usable(const AudioClip& c, const char* what) {
    const char* fault = nullptr;
    if (!enabled() || !gameObject().activeInHierarchy())
        fault = " on a disabled or inactive source: nothing plays.";
    else if (!c)
        fault = " without a clip: nothing plays.";
    if (!fault) return true;
    // Once per source: a clip event on a broken template would otherwise log at every step.
    if (!warned_) {
        warned_ = true;
        Log::Warning("AudioSource on " + gameObject().name() + ": " + what + fault);
    }
    return false;
}

void AudioSource::Play() {
    if (!Usable(clip, "Play")) return;
    const float now = Now();
    playing_ = true;
    playingLoop_ = loop;
    clipStart_ = now;
    clipLength_ = SafeLength(clip.length);
    Record(clip, volume_, false, loop, now);
}

void AudioSource::Stop() {
    playing_ = false;
    oneShotsEnd_ = 0.f;
}

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
    if (!Usable(oneShot, "PlayOneShot")) return;
    if (!std::isfinite(volumeScale) || volumeScale < 0.f) volumeScale = 0.f;
    const float now = Now();
    // A 0.2 s one-shot at 10.5 must not cut short a 1 s one played at 10: the end stays 11.
    oneShotsEnd_ = std::max(oneShotsEnd_, now + SafeLength(oneShot.length));
    Record(oneShot, std::min(volume_ * volumeScale, 1.f), true, false, now);
}

bool AudioSource::isPlaying() const {
    const float now = Now();
    if (playing_ && (playingLoop_ || now - clipStart_ < clipLength_)) return true;
    return now < oneShotsEnd_;
}

float AudioSource::time() const {
    if (!playing_) return 0.f;
    const float elapsed = Now() - clipStart_;
    // fmod by zero would give NaN, so a looping clip without a length reads 0.
    if (playingLoop_) return clipLength_ > 0.f ? std::fmod(elapsed, clipLength_) : 0.f;
    return elapsed < clipLength_ ? elapsed : 0.f;
}

void AudioSource::Record(const AudioClip& c, float vol, bool oneShot, bool looping, float now) {
    ++playCount_;
    // Reserving every slot at once keeps a pointer from lastPlayed valid while the ring grows; 32
    // plays later its slot holds a newer sound.
    if (ring_.empty()) ring_.reserve(kHistory);
    // One slot is added per play up to 32, so playCount_ - 1 is the slot just added; play 33 wraps
    // round to slot 0.
    if (ring_.size() < kHistory) ring_.emplace_back();
    // Assigning into a used slot reuses its string: steady footsteps allocate nothing.
    PlayedSound& e = ring_[(playCount_ - 1) % kHistory];
    e.sequence = playCount_;
    e.clip = c;
    e.volume = vol;
    e.oneShot = oneShot;
    e.loop = looping;
    e.startTime = now;
}

std::vector<PlayedSound> AudioSource::history() const {
    std::vector<PlayedSound> out;
    out.reserve(ring_.size());
    // After 40 plays the ring holds 9 to 40, as 40 - 32 + 1 = 9. Without plays this is 1, above
    // playCount_, and the loop is skipped.
    const uint64_t first = playCount_ - ring_.size() + 1;
    for (uint64_t s = first; s <= playCount_; ++s) out.push_back(ring_[(s - 1) % kHistory]);
    return out;
}

const PlayedSound* AudioSource::lastPlayed() const {
    if (playCount_ == 0) return nullptr;
    return &ring_[(playCount_ - 1) % kHistory];
}

}  // namespace platform
