/*
 * Builds a whole PNG in memory from raw RGB pixels, then writes it to disk in one go. WritePng
 * checks the buffer against the size, puts a filter byte before each row, compresses the result
 * with zlib and wraps it with Chunk, which uses Be32 for its numbers. The header chunk has to come
 * first and the end chunk last. A failure is logged and returned as false.
 */
#include "platform/window/Png.hpp"

#include <zlib.h>
#include <fstream>

#include "platform/core/Log.hpp"

namespace platform {
namespace {

// Highest byte first, as PNG stores its integers: 1280 is appended as 00 00 05 00.
void Be32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

// The length counts the data alone, while the checksum covers type and data, so `start` is taken
// after the length is written. `type` must hold at least four characters.
void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    Be32(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    Be32(out, static_cast<uint32_t>(crc));
}

}  // namespace

bool WritePng(const std::filesystem::path& file, const std::vector<uint8_t>& rgb, int width,
              int height) {
    // Non-positive sizes are rejected first, so the casts never turn a negative into a huge count.
    // A 2x2 image needs exactly 12 bytes.
    if (width <= 0 || height <= 0 ||
        rgb.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 3) {
        Log::Error("PNG " + file.string() + ": the pixels do not match the size.");
        return false;
    }
    // Each row starts with its filter type (0: none).
    const size_t row = static_cast<size_t>(width) * 3;
    std::vector<uint8_t> raw;
    raw.reserve((row + 1) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(),
                   rgb.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(y)),
                   rgb.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(y + 1)));
    }
    // compressBound gives the worst case; compress2 then replaces packedSize with the real length,
    // to which the buffer is cut below.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) !=
        Z_OK) {
        Log::Error("PNG " + file.string() + ": compression failed.");
        return false;
    }
    packed.resize(packedSize);

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> header;
    Be32(header, static_cast<uint32_t>(width));
    Be32(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, no interlace
    Chunk(out, "IHDR", header);
    Chunk(out, "IDAT", packed);
    Chunk(out, "IEND", {});
    std::ofstream f(file, std::ios::binary);
    f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    if (!f) {
        Log::Error("PNG " + file.string() + ": cannot write the file.");
        return false;
    }
    return true;
}

}  // namespace platform
