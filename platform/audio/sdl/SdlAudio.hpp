// Plays the world's audio sources through an SDL audio device: each play a source makes becomes a
// voice of a synthesised clip, mixed with the listener volume.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Ref.hpp"

namespace platform {

class AudioSource;
class GameObject;
class World;

class SdlAudio {
  public:
    static constexpr int kRate = 44100;

    SdlAudio() = default;
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // False (logged) when no device opens; the game then runs silent.
    bool Open();
    bool open() const { return device_ != 0; }
    // Starts voices for plays made since the last call and ends those whose source fell silent.
    void Update(World& world);
    size_t voiceCount() const;
    uint64_t voicesStarted() const { return started_; }

    // The samples a clip of this name and length sounds as (mono, kRate): tones, chirps and
    // noise bursts chosen by its name, so every clip is our own and the same each run.
    static std::vector<float> Synthesise(const std::string& name, float seconds);

    // What the device's callback does: the voices, mixed, times the listener volume, into
    // `frames` stereo frames.
    void Mix(float* out, int frames);

  private:
    struct Voice {
        std::shared_ptr<const std::vector<float>> samples;
        size_t at = 0;
        float volume = 1.f;
        bool loop = false;
        bool oneShot = false;
        uint64_t source = 0;
    };
    static void Callback(void* self, uint8_t* stream, int bytes);
    void Visit(GameObject& o);
    std::shared_ptr<const std::vector<float>> Clip(const std::string& name, float seconds);

    uint32_t device_ = 0;
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;  // guarded by mutex_
    struct SourceState {
        Ref<AudioSource> source;
        uint64_t heard = 0;   // the last play sequence started as a voice
        uint64_t update = 0;  // the last update that saw the source
        bool playing = false;
    };
    std::unordered_map<uint64_t, SourceState> sources_;  // by source id
    uint64_t update_ = 0;
    std::unordered_map<std::string, std::shared_ptr<const std::vector<float>>> clips_;
    std::vector<GameObject*> roots_;
    uint64_t started_ = 0;
};

}  // namespace platform
