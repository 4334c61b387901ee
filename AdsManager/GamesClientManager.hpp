// The scheduler's one way into the catalogue: fetches this game's record.
#pragma once

#include <cstdint>
#include <optional>

#include "AdsManager/Game.hpp"
#include "AdsManager/GamesClient.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"
#include "platform/core/Task.hpp"

namespace game {

class GamesClientManager : public platform::Component {
  public:
    platform::Ref<GamesClient> gamesClient;  // scene data

    // None (with "GamesClient is not assigned.") when no client is set; a failure of the
    // client's task passes through unchanged.
    platform::Task<std::optional<Game>> GetGame(int32_t id);
};

}  // namespace game
