// A picture for UI images, as data: the name the front end finds its texture by.
#pragma once

#include <string>

namespace platform {

struct Sprite {
    std::string name;  // empty: no sprite

    explicit operator bool() const { return !name.empty(); }
    friend bool operator==(const Sprite&, const Sprite&) = default;
};

}  // namespace platform
