// Stands in the shop's scene data; it holds nothing and does nothing.
#pragma once

#include "platform/core/Component.hpp"

namespace game {

class VideoHelper : public platform::Component {};

}  // namespace game
