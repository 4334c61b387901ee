// Clip data shared by the animator and the simple clip player: length, loop flag, timed events.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Messages.hpp"

namespace platform {

// Sends `functionName` with `arg` to every component of the animated object that lists it.
struct AnimationEvent {
    float time = 0.f;         // seconds from the clip's start, or a fraction of it if normalized
    bool normalized = false;  // time is a fraction of the clip length
    std::string functionName;
    MessageArg arg;

    static AnimationEvent AtSeconds(float seconds, std::string function, MessageArg arg = {}) {
        return {seconds, false, std::move(function), std::move(arg)};
    }
    static AnimationEvent AtNormalized(float fraction, std::string function, MessageArg arg = {}) {
        return {fraction, true, std::move(function), std::move(arg)};
    }
};

struct AnimationClip {
    std::string name;
    float length = 1.f;  // seconds; 0 or less (an empty state) plays as 1 s
    bool loop = false;
    std::vector<AnimationEvent> events;
};

}  // namespace platform
