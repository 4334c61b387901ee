#include "data/Settings.hpp"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>

#include "platform/core/Log.hpp"
#include "platform/net/HttpClient.hpp"
#include "run/AchievementSettings.hpp"
#include "state/WalletSettings.hpp"
#include "world/DeveloperSettings.hpp"

namespace game::data {

namespace {

void ReadAchievements(const nlohmann::json& doc, Settings& s) {
    auto ids = doc.find("achievements");
    if (ids == doc.end()) return;
    if (!ids->is_object()) {
        platform::Log::Warning("settings: achievements must be an object; ignored.");
        return;
    }
    AchievementSettings names;
    for (auto it = ids->begin(); it != ids->end(); ++it) {
        if (!names.Find(it.key())) {
            platform::Log::Warning("settings: achievements." + it.key() +
                                   " names no achievement; ignored.");
        } else if (!it->is_string()) {
            platform::Log::Warning("settings: achievements." + it.key() +
                                   " must be a string; ignored.");
        } else {
            s.achievementIds[it.key()] = it->get<std::string>();
        }
    }
}

// The group's member as the wanted kind; a member of another kind is logged and ignored.
template <class F>
void Member(const nlohmann::json& group, const std::string& groupName, const char* name,
            bool (nlohmann::json::*is)() const noexcept, const char* kind, F&& take) {
    auto it = group.find(name);
    if (it == group.end()) return;
    // The is argument points to one of the json type tests, so take runs only on a value of the
    // kind it converts to, and its get call cannot throw a type error.
    if (((*it).*is)())
        take(*it);
    else
        platform::Log::Warning("settings: " + groupName + "." + name + " must be " + kind +
                               "; ignored.");
}

// Gives a pointer into doc, so it is valid only while doc lives unchanged. Null stands for both a
// missing group and one of the wrong kind, and callers skip the group either way; only the second
// is logged.
const nlohmann::json* Group(const nlohmann::json& doc, const char* name) {
    auto it = doc.find(name);
    if (it == doc.end()) return nullptr;
    if (it->is_object()) return &*it;
    platform::Log::Warning(std::string("settings: ") + name + " must be an object; ignored.");
    return nullptr;
}

// Tests only the scheme, in any letter case, and that at least one character follows it: eight
// characters are refused, nine can pass. The rest of the address is not examined.
bool IsHttpsAddress(const std::string& url) {
    constexpr std::string_view kScheme = "https://";
    if (url.size() <= kScheme.size()) return false;
    for (size_t i = 0; i < kScheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
    return true;
}

// The ad network's form: "dg-ads-pub-", 16 digits, "/", 10 digits.
bool IsAdUnitId(const std::string& id) {
    constexpr std::string_view kPrefix = "dg-ads-pub-";
    // The prefix takes indexes 0 to 10, the 16 digits 11 to 26, the slash 27 and the 10 digits 28
    // to 37, which makes 38 in all. The length test comes first so that reading id[27] is in
    // bounds.
    if (id.size() != 38 || !id.starts_with(kPrefix) || id[27] != '/') return false;
    for (size_t i = kPrefix.size(); i < id.size(); ++i)
        if (i != 27 && !std::isdigit(static_cast<unsigned char>(id[i]))) return false;
    return true;
}

void ReadCatalogue(const nlohmann::json& doc, const std::filesystem::path& file, Settings& s) {
    using J = nlohmann::json;
    if (const J* g = Group(doc, "catalogue")) {
        Member(*g, "catalogue", "baseUrl", &J::is_string, "a string", [&](const J& v) {
            const auto url = v.get<std::string>();
            if (!url.empty() && !IsHttpsAddress(url))
                platform::Log::Warning(
                    "settings: catalogue.baseUrl must be an https:// address; ignored.");
            else if (platform::HasUserInfo(url))
                // They would go out as credentials; the line does not repeat them.
                platform::Log::Warning(
                    "settings: catalogue.baseUrl must not hold a user name or password; "
                    "ignored.");
            else
                s.catalogue.baseUrl = url;
        });
        Member(*g, "catalogue", "recordId", &J::is_number_integer, "a whole number",
               [&](const J& v) {
                   const bool fits = v.is_number_unsigned() ? v.get<uint64_t>() <= INT32_MAX
                                                            : v.get<int64_t>() >= INT32_MIN &&
                                                                  v.get<int64_t>() <= INT32_MAX;
                   if (fits)
                       s.catalogue.recordId = static_cast<int32_t>(v.get<int64_t>());
                   else
                       platform::Log::Warning(
                           "settings: catalogue.recordId is out of range; ignored.");
               });
    }
    if (const J* g = Group(doc, "ads")) {
        const auto unit = [&](const char* name, std::string& field) {
            Member(*g, "ads", name, &J::is_string, "a string", [&](const J& v) {
                const auto id = v.get<std::string>();
                if (IsAdUnitId(id))
                    field = id;
                else
                    platform::Log::Warning(std::string("settings: ads.") + name +
                                           " is not an ad-unit id; ignored.");
            });
        };
        unit("bannerAdUnitId", s.catalogue.bannerAdUnitId);
        unit("interstitialAdUnitId", s.catalogue.interstitialAdUnitId);
        unit("rewardedAdUnitId", s.catalogue.rewardedAdUnitId);
    }
    if (const J* g = Group(doc, "network")) {
        Member(*g, "network", "requestTimeoutSeconds", &J::is_number, "a number", [&](const J& v) {
            const double t = v.get<double>();
            if (std::isfinite(t) && t > 0 && t <= 3600)
                s.network.timeoutSeconds = static_cast<float>(t);
            else
                platform::Log::Warning(
                    "settings: network.requestTimeoutSeconds must be more than 0 and at "
                    "most 3600; ignored.");
        });
        Member(*g, "network", "extraCaFile", &J::is_string, "a string", [&](const J& v) {
            std::filesystem::path ca = v.get<std::string>();
            if (!ca.empty() && ca.is_relative()) ca = file.parent_path() / ca;
            s.network.extraCaFile = ca.string();
        });
    }
}

}  // namespace

Settings LoadSettings(const std::filesystem::path& file) {
    Settings s;
    const auto unusable = [&](const std::string& why) {
        platform::Log::Warning("Cannot read the settings file " + file.string() + " (" + why +
                               "); using defaults.");
        return s;
    };
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    // Looked at before ec, because a missing file may set ec as well, and that case is normal and
    // not worth a warning.
    if (status.type() == std::filesystem::file_type::not_found) return s;
    if (ec) return unusable(ec.message());
    if (status.type() == std::filesystem::file_type::directory)
        return unusable("it is a directory");
    if (status.type() != std::filesystem::file_type::regular)
        return unusable("it is not a regular file");

    // Read whole before parsing: the parser reads the stream unguarded, so a read error there
    // would be an exception, and a huge file would be parsed at great cost for nothing.
    std::ifstream in(file, std::ios::binary);
    if (!in) return unusable(std::strerror(errno));
    // One byte more than the limit, so that an oversized file shows itself without its size being
    // asked for: a full buffer of 1048577 bytes means too large, while 1048576 is still accepted.
    std::string text(kMaxSettingsBytes + 1, '\0');
    try {
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
    } catch (const std::exception&) {
        in.setstate(std::ios::badbit);
    }
    // A file shorter than the buffer ends the read with the eof and fail bits set, so only bad
    // tells a real error; gcount then gives the length that was read.
    if (in.bad()) return unusable("read error");
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > kMaxSettingsBytes) {
        platform::Log::Warning("The settings file " + file.string() +
                               " is larger than 1 MiB; using defaults.");
        return s;
    }

    // The false argument turns off exceptions: malformed text gives a discarded value, caught by
    // the next test together with valid JSON of another kind, such as an array.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        platform::Log::Warning("The settings file " + file.string() +
                               " is not a JSON object; using defaults.");
        return s;
    }
    if (auto wallet = doc.find("wallet"); wallet != doc.end() && wallet->is_object()) {
        if (auto key = wallet->find("encryptionKey"); key != wallet->end()) {
            if (key->is_string())
                s.walletEncryptionKey = key->get<std::string>();
            else
                platform::Log::Warning("settings: wallet.encryptionKey must be a string; ignored.");
        }
    }
    ReadAchievements(doc, s);
    ReadCatalogue(doc, file, s);
    if (auto dev = doc.find("developer"); dev != doc.end()) {
        if (!dev->is_object()) {
            platform::Log::Warning("settings: developer must be an object; ignored.");
        } else if (auto weapon = dev->find("testWeapon"); weapon != dev->end()) {
            if (weapon->is_boolean())
                s.testWeapon = weapon->get<bool>();
            else
                platform::Log::Warning(
                    "settings: developer.testWeapon must be true or false; "
                    "ignored.");
        }
    }
    return s;
}

void ApplySettings(const Settings& settings) {
    WalletSettings wallet;
    if (!settings.walletEncryptionKey.empty()) wallet.encryptionKey = settings.walletEncryptionKey;
    WalletSettings::Set(wallet);  // logs and keeps the built-in key when the value is unusable

    AchievementSettings ids;
    for (const auto& [name, id] : settings.achievementIds)
        if (std::string* field = ids.Find(name)) *field = id;
    // Back to the built-in identifiers first: an empty one in the file then keeps the built-in
    // one (with a warning), never an earlier file's.
    AchievementSettings::Reset();
    AchievementSettings::Set(ids);

    DeveloperSettings developer;
    developer.testWeapon = settings.testWeapon;
    DeveloperSettings::Set(developer);

    CatalogueSettings::Set(settings.catalogue);
    platform::HttpSettings::Set(settings.network);
}

std::optional<std::string> TakeCatalogueOption(std::vector<std::string>& args) {
    for (size_t i = 0; i < args.size();) {
        if (args[i] != "--catalogue") {
            ++i;
            continue;
        }
        if (i + 1 >= args.size()) return "--catalogue needs an address";
        const std::string url = args[i + 1];
        // Checked first, so a refused address never echoes its password.
        if (platform::HasUserInfo(url))
            return "bad --catalogue: the address must not hold a user name or password";
        if (!IsHttpsAddress(url))
            return "bad --catalogue: " + url + " (must be an https:// address)";
        CatalogueSettings::SetBaseUrlOverride(url);
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                   args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
    }
    return std::nullopt;
}

}  // namespace game::data
