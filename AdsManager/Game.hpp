// The catalogue's record of one game and its JSON form.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace game {

struct Game {
    int32_t GameID = 0;
    std::optional<std::string> GameName;     // none: written as null
    std::optional<std::string> PackageName;  // none: written as null
    int32_t Status = 0;                      // 1: this game may show banner and interstitial ads

    bool operator==(const Game&) const = default;
};

// An answer that is not the record (or list of records) expected.
class GameFormatError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Compact, the four members in declaration order.
std::string ToJson(const Game& game);
// One record; none for JSON null. Members absent keep their defaults, unknown ones are ignored,
// names match whatever their case, and a number may come as decimal text. Throws
// GameFormatError for anything else.
std::optional<Game> GameFromJson(std::string_view text);
// The first record of a JSON array; none when that element is null. Throws GameFormatError for
// an empty array or anything that is not an array of records.
std::optional<Game> FirstGameFromJson(std::string_view text);

}  // namespace game
