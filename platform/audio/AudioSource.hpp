// A sound emitter on an object: one clip played from its start, looping or not, and one-shots
// layered on the same source. Headless there is no mixer; the source keeps what it played.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/AudioClip.hpp"
#include "platform/core/Component.hpp"

namespace platform {

// One play request, as the front end's mixer would take it.
struct PlayedSound {
    uint64_t sequence = 0;  // 1 for the source's first play, then counting up
    AudioClip clip;
    float volume = 1.f;  // source volume times the one-shot scale, before the listener's
    bool oneShot = false;
    bool loop = false;
    float startTime = 0.f;  // unscaled seconds of the world clock
};

class AudioSource : public Component {
  public:
    static constexpr size_t kHistory = 32;  // plays kept per source, newest last

    AudioClip clip;
    bool loop = false;

    float volume() const { return volume_; }
    void SetVolume(float v);  // limited to [0, 1]; not a number is ignored

    // Restarts `clip` from its beginning, taking `loop` as it is now; one-shots already sounding
    // go on. A disabled source or one off the hierarchy plays nothing (logged once).
    void Play();
    // Stops the clip and every one-shot.
    void Stop();
    // Layers `oneShot` on this source at volume() * volumeScale; `clip` and `loop` are untouched.
    void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1.f);

    // Sound time runs on the unscaled clock, so a paused game (time scale 0) still hears a sound
    // to its end. A looping clip plays until stopped; anything else while its length lasts.
    bool isPlaying() const;
    // Seconds into the current clip (wrapped when looping); 0 when it is not playing.
    float time() const;

    // The latest plays, oldest first, at most kHistory of them.
    std::vector<PlayedSound> history() const;
    uint64_t playCount() const { return playCount_; }
    // Null before the first play.
    const PlayedSound* lastPlayed() const;

    // Leaving the hierarchy silences the source, as on a device.
    void OnDisable() override { Stop(); }

  private:
    float Now() const;
    bool Usable(const AudioClip& c, const char* what);
    void Record(const AudioClip& c, float vol, bool oneShot, bool looping, float now);

    float volume_ = 1.f;
    bool playing_ = false;      // the main clip was started and not stopped
    bool playingLoop_ = false;  // `loop` as it was at Play
    float clipStart_ = 0.f;
    float clipLength_ = 0.f;
    float oneShotsEnd_ = 0.f;  // when the last one-shot still sounding ends
    bool warned_ = false;
    uint64_t playCount_ = 0;
    std::vector<PlayedSound> ring_;  // kHistory slots once full, reused
};

}  // namespace platform
