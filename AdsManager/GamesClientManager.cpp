/*
 * Forwards a record lookup to the scene's GamesClient, resolving the reference at call time and
 * awaiting the client's own task.
 */
#include "AdsManager/GamesClientManager.hpp"

#include "platform/core/Log.hpp"

namespace game {

platform::Task<std::optional<Game>> GamesClientManager::GetGame(int32_t id) {
    GamesClient* client = gamesClient.Get();
    if (!client) {
        platform::Log::Error("GamesClient is not assigned.");
        co_return std::nullopt;
    }
    co_return co_await client->GetGamesAsync(id);
}

}  // namespace game
