// Settings a phone build keeps outside the code, with their defaults; the user's file may override
// them.
#pragma once

#include <filesystem>
#include <string>

namespace game::data {

struct Settings {
    // The wallet's scramble key (27 ASCII digits); empty keeps the built-in one.
    std::string walletEncryptionKey;
};

// A missing file gives the defaults; a malformed one is logged and gives the defaults too.
Settings LoadSettings(const std::filesystem::path& file);
void ApplySettings(const Settings& settings);

}  // namespace game::data
