// The wallet: coin and gem balances, kept scrambled in the preferences store.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Component.hpp"

namespace game {

class FinancialManager : public platform::Component {
  public:
    static inline platform::Ref<FinancialManager> instance;

    static constexpr std::string_view CoinsKey = "42i6e270l370z84718";
    static constexpr std::string_view GemsKey = "944Q11118s8917i33649y37289";
    // The scramble key, a setting (WalletSettings) with a built-in default.
    static std::string_view EncryptionKey();

    int32_t coins = 0;
    int32_t gems = 0;

    // A second wallet removes itself and neither loads nor saves: its save at the end of the
    // frame would write back balances older than the live wallet's.
    void OnCreate() override;
    void OnDestroy() override;

    // Signed amounts; no bound but the int32 range (a sum past it stops at the limit).
    void AddCoins(int32_t amount);
    void AddGems(int32_t amount);
    bool PurchaseWithCoins(int32_t CoinsPrice);
    bool PurchaseWithGems(int32_t Gemsprice);
    int32_t GetCoins() const { return coins; }
    int32_t GetGems() const { return gems; }

    // An unreadable stored balance (not a scrambled number, or a row the store cannot read)
    // counts as 0 and is left as it is until that balance changes, so a damaged value is never
    // overwritten by a bare 0. A balance scrambled with another key is not caught: it mostly
    // reads back as another number.
    void SaveData();
    void LoadData();

    static std::string Encrypt(std::string_view data, std::string_view key);
    // Empty for text that is not Base64.
    static std::string Decrypt(std::string_view encryptedData, std::string_view key);

  private:
    bool duplicate_ = false;
    bool coinsUnreadable_ = false;
    bool gemsUnreadable_ = false;
};

}  // namespace game
