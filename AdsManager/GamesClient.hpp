// The game-catalogue service's client: get all, get one, get by package name, put and delete,
// each one HTTPS request that nothing waits on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "AdsManager/Game.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Task.hpp"

namespace game {

class GamesClient : public platform::Component {
  public:
    // The service's base address (path "/api/games"); a setting, which a new client starts
    // with.
    std::string baseUrl;

    GamesClient();

    // The first record of the list.
    platform::Task<std::optional<Game>> GetGamesAsync();
    platform::Task<std::optional<Game>> GetGamesAsync(int32_t id);
    // The name goes in percent-encoded as one path segment, so it cannot change the path.
    platform::Task<std::optional<Game>> GetGameByPackageNameAsync(std::string packageName);
    // Unauthenticated: the service these two write to switches ads on and off, and nothing in
    // the game calls them. Give them credentials before anything does.
    platform::Task<std::optional<Game>> PutGameAsync(Game game);
    platform::Task<bool> DeleteGameAsync(int32_t id);
};

}  // namespace game
