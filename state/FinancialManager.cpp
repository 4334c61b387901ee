/*
 * Holds two balances in memory and mirrors them to the preferences store as decimal text, XORed
 * with a key and then Base64 encoded. OnCreate loads both; after that each add or successful
 * purchase changes one balance and saves at once. Loading also notes which stored balance could
 * not be read, and SaveData consults those flags before it writes, so a load has to come before
 * the first save.
 */
#include "state/FinancialManager.hpp"

#include <charconv>
#include <limits>
#include <optional>

#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/storage/Prefs.hpp"
#include "state/Base64.hpp"
#include "state/WalletSettings.hpp"

namespace game {
namespace {

// The sum is formed in 64 bits, where it cannot overflow for an int32 amount or a negated price:
// 2147483647 + 1 becomes 2147483648 and is cut back to 2147483647.
int32_t SaturatingAdd(int32_t a, int64_t b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    constexpr int64_t lo = std::numeric_limits<int32_t>::min();
    constexpr int64_t hi = std::numeric_limits<int32_t>::max();
    if (sum < lo || sum > hi) {
        platform::Log::Warning("FinancialManager: balance limit reached; the balance stops there.");
        return static_cast<int32_t>(sum < lo ? lo : hi);
    }
    return static_cast<int32_t>(sum);
}

// XOR undoes itself, so the same call scrambles and restores. A key shorter than the data repeats;
// an empty key must return early, as the modulo would divide by zero.
std::string XorWithKey(std::string_view bytes, std::string_view key) {
    std::string out(bytes);
    if (key.empty()) return out;
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char>(out[i] ^ key[i % key.size()]);
    return out;
}

// Absent: 0 and readable. Present but not a scrambled int32: nothing.
std::optional<int32_t> LoadBalance(std::string_view key) {
    if (!platform::Prefs::HasKey(key)) return 0;
    const std::string plain = FinancialManager::Decrypt(platform::Prefs::GetString(key),
                                                        FinancialManager::EncryptionKey());
    int32_t value = 0;
    const char* end = plain.data() + plain.size();
    auto [ptr, ec] = std::from_chars(plain.data(), end, value);
    // The whole text has to be one int32: "12x" stops at the x and is refused, and a number out of
    // range sets ec. The empty text that Decrypt gives for bad Base64 ends here too.
    if (plain.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace

std::string_view FinancialManager::EncryptionKey() {
    return WalletSettings::Current().encryptionKey;
}

void FinancialManager::OnCreate() {
    if (instance) {
        duplicate_ = true;
        gameObject().world().Destroy(gameObject());
        return;
    }
    instance = *this;
    LoadData();
}

void FinancialManager::OnDestroy() {
    if (!duplicate_) SaveData();
}

void FinancialManager::AddCoins(int32_t amount) {
    coins = SaturatingAdd(coins, amount);
    SaveData();
}

void FinancialManager::AddGems(int32_t amount) {
    gems = SaturatingAdd(gems, amount);
    SaveData();
}

bool FinancialManager::PurchaseWithCoins(int32_t CoinsPrice) {
    if (coins < CoinsPrice) return false;
    // Widened before the minus sign, since the lowest int32 has no positive counterpart in 32
    // bits. A price equal to the balance passes the test above and leaves 0.
    coins = SaturatingAdd(coins, -static_cast<int64_t>(CoinsPrice));
    SaveData();
    return true;
}

bool FinancialManager::PurchaseWithGems(int32_t Gemsprice) {
    if (gems < Gemsprice) return false;
    gems = SaturatingAdd(gems, -static_cast<int64_t>(Gemsprice));
    SaveData();
    return true;
}

void FinancialManager::SaveData() {
    const std::string coinText = Encrypt(std::to_string(coins), EncryptionKey());
    const std::string gemText = Encrypt(std::to_string(gems), EncryptionKey());
    // Skips a 0 that merely stands in for an unreadable value. After adding 5 the balance is
    // written and the flag drops, so spending those 5 later stores a real 0.
    if (!(coinsUnreadable_ && coins == 0)) {
        platform::Prefs::SetString(CoinsKey, coinText);
        coinsUnreadable_ = false;
    }
    if (!(gemsUnreadable_ && gems == 0)) {
        platform::Prefs::SetString(GemsKey, gemText);
        gemsUnreadable_ = false;
    }
    platform::Prefs::Save();
}

void FinancialManager::LoadData() {
    const std::optional<int32_t> c = LoadBalance(CoinsKey);
    const std::optional<int32_t> g = LoadBalance(GemsKey);
    coins = c.value_or(0);
    coinsUnreadable_ = !c;
    if (!c)
        platform::Log::Warning(
            "FinancialManager: the stored coin balance is unreadable; it counts as 0.");
    gems = g.value_or(0);
    gemsUnreadable_ = !g;
    if (!g)
        platform::Log::Warning(
            "FinancialManager: the stored gem balance is unreadable; it counts as 0.");
}

std::string FinancialManager::Encrypt(std::string_view data, std::string_view key) {
    return Base64::Encode(XorWithKey(data, key));
}

std::string FinancialManager::Decrypt(std::string_view encryptedData, std::string_view key) {
    std::optional<std::string> bytes = Base64::Decode(encryptedData);
    return bytes ? XorWithKey(*bytes, key) : std::string();
}

}  // namespace game
