// Settings a phone build keeps outside the code, with their defaults; the user's file may override
// them.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace game::data {

struct Settings {
    // The wallet's scramble key (27 ASCII digits); empty keeps the built-in one.
    std::string walletEncryptionKey;
};

// The largest settings file read; a larger one is refused.
inline constexpr size_t kMaxSettingsBytes = size_t{1} << 20;

// A missing file gives the defaults; one that cannot be read, is over kMaxSettingsBytes or is
// malformed is logged and gives the defaults too.
Settings LoadSettings(const std::filesystem::path& file);
void ApplySettings(const Settings& settings);

}  // namespace game::data
