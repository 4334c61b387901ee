#include "AdsManager/Game.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/net/HttpClient.hpp"

namespace game {

namespace {

using Json = nlohmann::json;

// Folds only A to Z, so the outcome does not depend on the locale; "status" matches "Status".
bool SameNameAnyCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// The member by its exact name, else by the name in any case.
const Json* Member(const Json& record, std::string_view name) {
    // An exact match wins over one that differs in case, if a record holds both. The pointer
    // refers into record and lasts only as long as it.
    if (auto it = record.find(name); it != record.end()) return &*it;
    for (auto it = record.begin(); it != record.end(); ++it)
        if (SameNameAnyCase(it.key(), name)) return &*it;
    return nullptr;
}

[[noreturn]] void Malformed(std::string_view name, std::string_view what) {
    throw GameFormatError("Game." + std::string(name) + " " + std::string(what));
}

void ReadInt(const Json& record, std::string_view name, int32_t& out) {
    const Json* v = Member(record, name);
    // Null counts as absent here, so the default stays.
    if (!v || v->is_null()) return;
    constexpr auto lo = std::numeric_limits<int32_t>::min();
    constexpr auto hi = std::numeric_limits<int32_t>::max();
    // Unsigned comes first because the library's is_number_integer is true for unsigned values
    // too. 3000000000 arrives here and fails against 2147483647 before any narrowing.
    if (v->is_number_unsigned()) {
        const auto n = v->get<uint64_t>();
        if (n > static_cast<uint64_t>(hi)) Malformed(name, "is out of range");
        out = static_cast<int32_t>(n);
    } else if (v->is_number_integer()) {
        const auto n = v->get<int64_t>();
        if (n < lo || n > hi) Malformed(name, "is out of range");
        out = static_cast<int32_t>(n);
    } else if (v->is_number_float()) {
        const double d = v->get<double>();
        // 1.0 passes and becomes 1, while 1.5 is refused. This and the range check come before the
        // cast, whose result is undefined for a double that does not fit.
        if (!std::isfinite(d) || d != std::trunc(d)) Malformed(name, "is not a whole number");
        if (d < lo || d > hi) Malformed(name, "is out of range");
        out = static_cast<int32_t>(d);
    } else if (v->is_string()) {
        const auto& text = v->get_ref<const std::string&>();
        int32_t n = 0;
        const char* end = text.data() + text.size();
        // from_chars takes no leading space or plus sign, and ptr must reach the end: "12" gives
        // 12, while "12a" stops at the a and is refused.
        const auto [ptr, ec] = std::from_chars(text.data(), end, n);
        if (text.empty() || ec != std::errc() || ptr != end)
            Malformed(name, "is not a whole number in range");
        out = n;
    } else {
        Malformed(name, "is not a number");
    }
}

void ReadText(const Json& record, std::string_view name, std::optional<std::string>& out) {
    const Json* v = Member(record, name);
    if (!v) return;
    if (v->is_null())
        out.reset();
    else if (v->is_string())
        out = v->get<std::string>();
    else
        Malformed(name, "is not a string");
}

std::optional<Game> Record(const Json& v) {
    if (v.is_null()) return std::nullopt;
    if (!v.is_object()) throw GameFormatError("a game record must be a JSON object");
    Game g;
    ReadInt(v, "GameID", g.GameID);
    ReadText(v, "GameName", g.GameName);
    ReadText(v, "PackageName", g.PackageName);
    ReadInt(v, "Status", g.Status);
    return g;
}

Json Parse(std::string_view text) {
    try {
        return Json::parse(text);
    } catch (const Json::exception& e) {
        // Its message quotes the token it stopped in, which may be most of a huge answer and
        // need not be text.
        throw GameFormatError("the answer is not valid JSON: " + platform::LogSafeText(e.what()));
    }
}

}  // namespace

std::string ToJson(const Game& game) {
    nlohmann::ordered_json j;
    j["GameID"] = game.GameID;
    j["GameName"] = game.GameName ? nlohmann::ordered_json(*game.GameName) : nullptr;
    j["PackageName"] = game.PackageName ? nlohmann::ordered_json(*game.PackageName) : nullptr;
    j["Status"] = game.Status;
    // Text that is not UTF-8 is sent with replacement characters rather than failing the put.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::optional<Game> GameFromJson(std::string_view text) {
    return Record(Parse(text));
}

std::optional<Game> FirstGameFromJson(std::string_view text) {
    const Json doc = Parse(text);
    if (!doc.is_array()) throw GameFormatError("the list of games must be a JSON array");
    // Checked before front, which is undefined on an empty array.
    if (doc.empty()) throw GameFormatError("the list of games is empty");
    return Record(doc.front());
}

}  // namespace game
