// An image asset: scene data shares one between every material that shows it.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/math/Color.hpp"

namespace platform {

struct Texture {
    Texture(std::string name = {}, int width = 0, int height = 0, Color tint = Color::white)
        : name(std::move(name)), width(width), height(height), tint(tint) {}

    std::string name;
    int width = 0;   // pixels
    int height = 0;  // pixels
    // The picture's overall colour, for a renderer that draws it without its pixels (white:
    // none given).
    Color tint = Color::white;
};

using TextureRef = std::shared_ptr<const Texture>;

}  // namespace platform
