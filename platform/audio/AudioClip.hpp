// A sound as data: its name and its length in seconds (the front end finds the samples by name).
#pragma once

#include <string>

namespace platform {

struct AudioClip {
    std::string name;    // empty: no clip
    float length = 0.f;  // seconds; negative or not finite counts as 0

    explicit operator bool() const { return !name.empty(); }
    friend bool operator==(const AudioClip&, const AudioClip&) = default;
};

}  // namespace platform
