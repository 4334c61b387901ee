#include "state/HashedStorageKey.hpp"

namespace game {

std::u16string Utf8ToUtf16(std::string_view utf8) {
    constexpr char32_t kReplacement = 0xFFFD;
    std::u16string out;
    out.reserve(utf8.size());
    auto emit = [&out](char32_t cp) {
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    };
    // Decoder in the WHATWG form: an unexpected byte ends the sequence with one replacement
    // and is then read again as the start of the next one.
    int needed = 0, seen = 0;
    char32_t cp = 0;
    unsigned lower = 0x80, upper = 0xBF;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const unsigned byte = static_cast<unsigned char>(utf8[i]);
        if (needed == 0) {
            if (byte <= 0x7F) {
                emit(byte);
            } else if (byte >= 0xC2 && byte <= 0xDF) {
                needed = 1;
                cp = byte & 0x1F;
            } else if (byte >= 0xE0 && byte <= 0xEF) {
                if (byte == 0xE0) lower = 0xA0;
                if (byte == 0xED) upper = 0x9F;  // no surrogates
                needed = 2;
                cp = byte & 0x0F;
            } else if (byte >= 0xF0 && byte <= 0xF4) {
                if (byte == 0xF0) lower = 0x90;
                if (byte == 0xF4) upper = 0x8F;  // nothing above U+10FFFF
                needed = 3;
                cp = byte & 0x07;
            } else {
                emit(kReplacement);
            }
            continue;
        }
        if (byte < lower || byte > upper) {
            needed = seen = 0;
            cp = 0;
            lower = 0x80;
            upper = 0xBF;
            emit(kReplacement);
            --i;
            continue;
        }
        lower = 0x80;
        upper = 0xBF;
        cp = (cp << 6) | (byte & 0x3F);
        if (++seen == needed) {
            emit(cp);
            needed = seen = 0;
            cp = 0;
        }
    }
    if (needed != 0) emit(kReplacement);
    return out;
}

int32_t StorageKeyHash(std::u16string_view units) {
    uint32_t h1 = 5381, h2 = 5381;
    for (size_t i = 0; i < units.size() && units[i] != 0; ++i) {
        uint32_t& h = (i % 2 == 0) ? h1 : h2;
        h = (h * 33u) ^ units[i];
    }
    return static_cast<int32_t>(h1 + h2 * 1566083941u);
}

std::string HashedStorageKey(std::string_view name) {
    return std::to_string(StorageKeyHash(Utf8ToUtf16(name)));
}

}  // namespace game
