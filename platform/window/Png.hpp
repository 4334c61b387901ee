// Writes RGB pixels as a PNG file (screenshots and test artefacts).
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace platform {

// `rgb` holds width * height * 3 bytes, rows from the top. False (logged) when it cannot write.
bool WritePng(const std::filesystem::path& file, const std::vector<uint8_t>& rgb, int width,
              int height);

}  // namespace platform
