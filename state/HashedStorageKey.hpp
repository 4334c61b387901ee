// The hashed form of a preferences key: the decimal text of a fixed 32-bit hash of its name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

// UTF-8 to UTF-16 code units; each malformed sequence becomes one U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);

// Two-lane djb2 over the code units up to the first 0 unit, wrapping at 32 bits.
int32_t StorageKeyHash(std::u16string_view units);

// The key a name is stored under, e.g. "Key_Sound" -> "1518745611".
std::string HashedStorageKey(std::string_view name);

}  // namespace game
