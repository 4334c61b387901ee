/*
 * Sends catalogue requests and turns their responses into records. Each operation first asks
 * NoAddress for a ready-made failed task and otherwise starts an HTTP request, then awaits
 * whichever it got, so both cases share one path. A failed request gives none, or false for a
 * delete; a successful answer to a get that cannot be read throws GameFormatError out of the
 * caller's co_await.
 */
#include "AdsManager/GamesClient.hpp"

#include <string>
#include <utility>

#include "AdsManager/CatalogueSettings.hpp"
#include "platform/core/Log.hpp"
#include "platform/net/HttpClient.hpp"

namespace game {

namespace {

using platform::HttpClient;
using platform::HttpResponse;
using platform::Task;

// Without an address nothing is sent: the operation fails at once, as an unreachable service
// would.
bool NoAddress(const std::string& baseUrl, Task<HttpResponse>& out) {
    // False leaves out untouched, and the caller must then fill it with a real request.
    if (!baseUrl.empty()) return false;
    HttpResponse r;
    r.error = "no catalogue address is set";
    out = Task<HttpResponse>::FromResult(std::move(r));
    return true;
}

// With a base ending in /api/games, id 1 gives /api/games/1; the slash is added here, so the base
// should not end in one.
std::string WithId(const std::string& baseUrl, int32_t id) {
    return baseUrl + "/" + std::to_string(id);
}

}  // namespace

// Copies the address, so a later change of the settings does not reach a client already made.
GamesClient::GamesClient() : baseUrl(CatalogueSettings::Current().baseUrl) {}

Task<std::optional<Game>> GamesClient::GetGamesAsync() {
    Task<HttpResponse> request;
    if (!NoAddress(baseUrl, request)) request = HttpClient::Current().Get(*this, baseUrl);
    const HttpResponse r = co_await std::move(request);
    if (r.success) co_return FirstGameFromJson(r.body);  // a malformed answer fails the task
    platform::Log::Error("Error getting games: " + r.error);
    co_return std::nullopt;
}

Task<std::optional<Game>> GamesClient::GetGamesAsync(int32_t id) {
    Task<HttpResponse> request;
    if (!NoAddress(baseUrl, request))
        request = HttpClient::Current().Get(*this, WithId(baseUrl, id));
    const HttpResponse r = co_await std::move(request);
    if (r.success) co_return GameFromJson(r.body);
    platform::Log::Error("Error getting games: " + r.error);
    co_return std::nullopt;
}

Task<std::optional<Game>> GamesClient::GetGameByPackageNameAsync(std::string packageName) {
    Task<HttpResponse> request;
    if (!NoAddress(baseUrl, request))
        request = HttpClient::Current().Get(
            *this, baseUrl + "/byPackageName/" + platform::EscapePathSegment(packageName));
    const HttpResponse r = co_await std::move(request);
    if (r.success) co_return GameFromJson(r.body);
    platform::Log::Error("Error getting game by package name: " + r.error);
    co_return std::nullopt;
}

// Taken by value, because the coroutine reads game again after the await, when a caller's own
// object could be gone.
Task<std::optional<Game>> GamesClient::PutGameAsync(Game game) {
    Task<HttpResponse> request;
    if (!NoAddress(baseUrl, request))
        request = HttpClient::Current().Put(*this, WithId(baseUrl, game.GameID), ToJson(game),
                                            "application/json");
    const HttpResponse r = co_await std::move(request);
    if (r.success) co_return game;  // what was sent, whatever the answer holds
    platform::Log::Error("Error putting game: " + r.error);
    co_return std::nullopt;
}

Task<bool> GamesClient::DeleteGameAsync(int32_t id) {
    Task<HttpResponse> request;
    if (!NoAddress(baseUrl, request))
        request = HttpClient::Current().Delete(*this, WithId(baseUrl, id));
    const HttpResponse r = co_await std::move(request);
    // A failure is returned without a log line, unlike in the other operations.
    co_return r.success;
}

}  // namespace game
