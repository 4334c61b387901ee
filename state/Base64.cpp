/*
 * Carries three bytes at a time through a 24-bit value and four characters of six bits each.
 * Encode indexes kAlphabet with those six-bit pieces and Decode turns them back with Value, so the
 * ranges in Value must follow the order of kAlphabet.
 */
#include "state/Base64.hpp"

#include <cstdint>

namespace game {
namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}
}  // namespace

std::string Base64::Encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t n = bytes.size() - i < 3 ? bytes.size() - i : 3;
        // The cast through unsigned char keeps a byte of 0x80 or more from sign-extending over the
        // other bits. "M" alone gives 0x4D0000, so indices 19 and 16, then two fills: "TQ==".
        uint32_t v = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
        if (n > 1) v |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        if (n > 2) v |= static_cast<unsigned char>(bytes[i + 2]);
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(n > 1 ? kAlphabet[(v >> 6) & 63] : '=');
        out.push_back(n > 2 ? kAlphabet[v & 63] : '=');
    }
    return out;
}

std::optional<std::string> Base64::Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    size_t fill = 0;
    while (fill < 2 && fill < text.size() && text[text.size() - 1 - fill] == '=') ++fill;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        uint32_t v = 0;
        for (size_t j = 0; j < 4; ++j) {
            const size_t at = i + j;
            if (last && at >= text.size() - fill) {
                // A fill place counts as six zero bits, which keeps the real bits where a full
                // group has them.
                v <<= 6;
                continue;
            }
            const int d = Value(text[at]);
            if (d < 0) return std::nullopt;  // also a '=' in the middle
            v = (v << 6) | static_cast<uint32_t>(d);
        }
        out.push_back(static_cast<char>((v >> 16) & 0xFF));
        // Two fills leave one byte in the last group and one fill leaves two, so "TQ==" gives back
        // just "M".
        if (!last || fill < 2) out.push_back(static_cast<char>((v >> 8) & 0xFF));
        if (!last || fill < 1) out.push_back(static_cast<char>(v & 0xFF));
    }
    return out;
}

}  // namespace game
