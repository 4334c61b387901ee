/*
 * Turns the play records kept by audio sources into voices and mixes them for an SDL device.
 * Update walks the active objects, and Visit compares each source's play count with the last one
 * heard and starts voices for what is new; Update then drops the voices whose source fell silent.
 * SDL calls Mix through Callback on its own thread. The two sides share voices_, guarded by
 * mutex_, while sources_ and clips_ belong to the update side alone.
 */
#include "platform/audio/sdl/SdlAudio.hpp"

#include <SDL.h>
#include <algorithm>
#include <cmath>

#include "platform/audio/AudioListener.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"

namespace platform {
namespace {

// FNV-1a, which gives a name the same value on every run; std::hash does not promise that.
uint32_t Hash(const std::string& s) {
    uint32_t h = 2166136261u;
    for (char c : s) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return h;
}

}  // namespace

SdlAudio::~SdlAudio() {
    // Closing comes first because it ends the callbacks, which use voices_ and mutex_. Without a
    // device there is nothing to release: a failed Open has already quit the subsystem.
    if (device_) SDL_CloseAudioDevice(device_);
    if (device_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("Audio: no audio system (") + SDL_GetError() +
                     "); playing silent.");
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudio::Callback;
    want.userdata = this;
    // The last 0 allows no departure from `want`: SDL converts where the hardware differs, so Mix
    // can count on stereo floats at kRate.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        Log::Warning(std::string("Audio: no device (") + SDL_GetError() + "); playing silent.");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // A device opens paused; the callbacks begin here.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

std::vector<float> SdlAudio::Synthesise(const std::string& name, float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.f) seconds = 0.25f;
    seconds = std::clamp(seconds, 0.05f, 3.f);
    const uint32_t h = Hash(name);
    // 0.25 s gives 11025 samples.
    const auto n = static_cast<size_t>(seconds * kRate);
    std::vector<float> out(n);
    const float base = 160.f + static_cast<float>(h % 560);
    const int kind = static_cast<int>((h >> 12) % 4);
    // The xorshift steps below would stay at 0 for ever from a seed of 0; setting the low bit
    // rules that out.
    uint32_t noise = h | 1u;
    float low = 0.f, phase = 0.f;
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float u = t / seconds;
        const float attack = std::min(1.f, t / 0.01f);
        // Rises over the first 10 ms so the sound does not start with a click, and falls with the
        // square of the time left: halfway through, 0.5 * 0.5 leaves a quarter.
        const float env = attack * (1.f - u) * (1.f - u);
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        const float white = static_cast<float>(noise) / 2147483648.f - 1.f;
        float v = 0.f;
        switch (kind) {
            case 0:  // a rising chirp
                // Adding up phase steps keeps the wave unbroken while the pitch climbs, here to
                // 2.5 times base.
                phase += 2.f * 3.14159265f * base * (1.f + 1.5f * u) / kRate;
                v = std::sin(phase);
                break;
            case 1:  // a bell-like tone with an overtone
                phase += 2.f * 3.14159265f * base / kRate;
                v = 0.7f * std::sin(phase) + 0.3f * std::sin(2.7f * phase);
                break;
            case 2:  // a low growl: a falling saw through noise
                phase += 2.f * 3.14159265f * base * 0.35f * (1.f - 0.5f * u) / kRate;
                v = 0.6f * (std::fmod(phase / (2.f * 3.14159265f), 1.f) * 2.f - 1.f) + 0.4f * white;
                break;
            default:  // a thud: filtered noise
                // A one-pole low-pass: `low` moves 8% of the way to each new noise value, which
                // takes out the hiss.
                low += (white - low) * 0.08f;
                v = low * 3.f;
                break;
        }
        out[i] = 0.35f * env * std::clamp(v, -1.f, 1.f);
    }
    return out;
}

std::shared_ptr<const std::vector<float>> SdlAudio::Clip(const std::string& name, float seconds) {
    // The length is part of the key because both the sample count and the envelope depend on it.
    const std::string key = name + "@" + std::to_string(seconds);
    auto& c = clips_[key];
    if (!c) c = std::make_shared<const std::vector<float>>(Synthesise(name, seconds));
    return c;
}

void SdlAudio::Visit(GameObject& o) {
    for (AudioSource* s : o.GetComponents<AudioSource>()) {
        const uint64_t id = s->id();
        SourceState& state = sources_[id];
        const bool fresh = !state.source;
        if (fresh) state.source = *s;
        state.update = update_;
        state.playing = s->isPlaying() && s->enabled();
        uint64_t& seen = state.heard;
        // Sources there before the first update sound only what they play from then on.
        if (fresh && update_ == 1) seen = s->playCount();
        if (s->playCount() == seen) continue;
        const std::vector<PlayedSound> plays = s->history();
        // Play restarts the source's clip: of its new plays the last sounds, ending the voice
        // before it; one-shots layer.
        uint64_t clip = 0;
        // With 4 heard and new plays 5 (clip), 6 (one-shot) and 7 (clip), this picks 7, so 6 and 7
        // sound and 5 is skipped. Sequences start at 1, so 0 means no new clip play.
        for (const PlayedSound& p : plays)
            if (p.sequence > seen && !p.oneShot) clip = p.sequence;
        for (const PlayedSound& p : plays) {
            if (p.sequence <= seen || (!p.oneShot && p.sequence != clip)) continue;
            Voice v;
            v.samples = Clip(p.clip.name, p.clip.length);
            v.volume = p.volume;
            v.loop = p.loop;
            v.oneShot = p.oneShot;
            v.source = id;
            // Taken only after Clip has returned, so synthesising a new sound does not hold up the
            // mixer.
            std::lock_guard lock(mutex_);
            if (!p.oneShot)
                std::erase_if(voices_,
                              [&](const Voice& w) { return w.source == id && !w.oneShot; });
            // At 64 voices a new one is dropped, and since `seen` moves on below it is not tried
            // again later.
            if (voices_.size() < 64) voices_.push_back(std::move(v));
            ++started_;
        }
        seen = s->playCount();
    }
    for (const Transform* child : o.transform().children())
        if (child->gameObject().activeSelf()) Visit(child->gameObject());
}

void SdlAudio::Update(World& world) {
    ++update_;
    world.RootObjects(roots_);
    for (GameObject* root : roots_)
        if (root->activeSelf()) Visit(*root);
    // Locked only after the walk: Visit takes the same mutex, which is not recursive.
    std::lock_guard lock(mutex_);
    // A source that stopped, went away or was switched off silences its voices.
    std::erase_if(voices_, [&](const Voice& v) {
        // A source that Visit did not reach this time still carries an older update number, which
        // is how inactive and destroyed ones are told apart from the rest.
        auto it = sources_.find(v.source);
        return it == sources_.end() || it->second.update != update_ || !it->second.playing;
    });
    // A source off the hierarchy keeps what it was heard to play, so that coming back it does
    // not replay its history; only a destroyed one is forgotten.
    std::erase_if(sources_, [](const auto& e) { return !e.second.source; });
}

size_t SdlAudio::voiceCount() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

void SdlAudio::Callback(void* self, uint8_t* stream, int bytes) {
    // A stereo frame is two floats, so 8192 bytes make 1024 frames.
    static_cast<SdlAudio*>(self)->Mix(reinterpret_cast<float*>(stream),
                                      bytes / static_cast<int>(2 * sizeof(float)));
}

void SdlAudio::Mix(float* out, int frames) {
    std::fill(out, out + 2 * frames, 0.f);
    const float listener = AudioListener::volume();
    // Held for the whole mix, so Update cannot add or erase voices while the loop holds references
    // to them.
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        const auto& s = *v.samples;
        if (s.empty()) continue;
        const float gain = v.volume * listener;
        for (int i = 0; i < frames && v.at < s.size(); ++i) {
            const float x = s[v.at++] * gain;
            out[2 * i] += x;
            out[2 * i + 1] += x;
            // Wrapping right after the last sample keeps a loop going without a gap inside the
            // same buffer.
            if (v.loop && v.at >= s.size()) v.at = 0;
        }
    }
    // Looping voices stay until Update or a new clip play of their source removes them.
    std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.at >= v.samples->size(); });
    // Voices are summed without scaling, so several loud ones can pass 1 and are cut off here.
    for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.f, 1.f);
}

}  // namespace platform
