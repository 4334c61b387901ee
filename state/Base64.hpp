// Standard Base64 (A-Z a-z 0-9 + /, '=' fill, no line breaks).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game {

class Base64 {
  public:
    static std::string Encode(std::string_view bytes);
    // Nothing for text that is not Base64: a bad character, a length not a multiple of 4, or
    // fill characters anywhere but the last one or two places.
    static std::optional<std::string> Decode(std::string_view text);
};

}  // namespace game
