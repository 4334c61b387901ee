// An image asset: scene data shares one between every material that shows it.
#pragma once

#include <memory>
#include <string>

namespace platform {

struct Texture {
    std::string name;
    int width = 0;   // pixels
    int height = 0;  // pixels
};

using TextureRef = std::shared_ptr<const Texture>;

}  // namespace platform
