// Surface settings of a renderer: its main colour and main texture.
#pragma once

#include "platform/math/Color.hpp"
#include "platform/render/Texture.hpp"

namespace platform {

// A plain value: copying a material copies its settings, while the texture asset stays shared.
struct Material {
    Color color = Color::white;
    TextureRef mainTexture;  // none: drawn in its colour alone
};

}  // namespace platform
