/*
 * Covers the wallet from its stored text to the labels that show it. A balance is written as
 * decimal digits, scrambled with a key and encoded as Base64, and loading reverses this and falls
 * back to 0 if any step fails. Several tests destroy a wallet, run a frame and create a new one,
 * because saving also happens on destruction and loading happens on creation. The encryption key
 * and the group separator are global, so tests that change them must put them back.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/Log.hpp"
#include "state/Base64.hpp"
#include "state/CashPanelHandler.hpp"
#include "state/CashShow.hpp"
#include "state/FinancialManager.hpp"
#include "state/NumberFormat.hpp"
#include "state/StringKeys.hpp"
#include "state/WalletSettings.hpp"
#include "tests/state/StateTest.hpp"

using game::Base64;
using game::FinancialManager;
using platform::LogCapture;
using platform::LogLevel;
using platform::Prefs;

namespace {

// The prefixes of "foobar" go through all three padding cases. The bytes FB FF give "+/8=", which
// uses the two characters of the alphabet that are neither letters nor digits.
TEST(Base64, StandardVectorsAndEveryByte) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xFB\xFF", "+/8="},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(Base64::Encode(bytes), text);
        EXPECT_EQ(Base64::Decode(text), bytes);
    }
    std::string all;
    // 256 is 85 groups of three and one byte over, so this also takes the path with two padding
    // characters.
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
    EXPECT_EQ(Base64::Decode(Base64::Encode(all)), all);
}

// Decoding is strict: wrong or missing padding, a foreign character, a space, and data after the
// padding each make the whole text invalid, with no partial result.
TEST(Base64, RejectsWhatIsNotBase64) {
    for (std::string_view bad :
         {"Zg=", "Zg===", "Z===", "====", "Zm9v!A==", "Zg==Zg==", "Zm 9v", "Zm9", "=Zm9"})
        EXPECT_FALSE(Base64::Decode(bad).has_value()) << bad;
}

class WalletTest : public state_test::StateTest {
  protected:
    // The wallet loads its balances while it is created, so anything a test wants it to find must
    // be stored before this call.
    FinancialManager& Wallet() { return Make<FinancialManager>("wallet"); }
    // The digits a stored text holds, read back with the key.
    static std::string Unscrambled(const std::string& stored) {
        return FinancialManager::Decrypt(stored, FinancialManager::EncryptionKey());
    }
    // Some tests set another key; without the reset, later tests would scramble with it and miss
    // the pinned texts.
    void TearDown() override { game::WalletSettings::Reset(); }
};

TEST_F(WalletTest, FirstStartShowsZeroAndTheFirstChangeStoresBothScrambled) {
    auto& wallet = Wallet();
    auto& show = Make<game::CashShow>("show");
    auto& coinsLabel = Make<platform::StyledText>("coins");
    auto& gemsLabel = Make<platform::StyledText>("gems");
    // Both labels have to be connected before the frame below, since start is what fills them.
    show.CoinsText = coinsLabel;
    show.gemsText = gemsLabel;
    tw.Frame();  // start refreshes
    EXPECT_EQ(wallet.coins, 0);
    EXPECT_EQ(wallet.gems, 0);
    EXPECT_EQ(coinsLabel.text, "0");
    EXPECT_EQ(gemsLabel.text, "0");
    // Loading alone writes nothing; the keys appear with the first change.
    EXPECT_FALSE(Prefs::HasKey(FinancialManager::CoinsKey));

    wallet.AddCoins(1250);
    // Flushed at once: a process started now reads it.
    EXPECT_EQ(CommittedString(FinancialManager::CoinsKey), "BgEMAQ==");
    EXPECT_EQ(CommittedString(FinancialManager::GemsKey), "Bw==");  // 0 is one byte
    EXPECT_EQ(Unscrambled(CommittedString(FinancialManager::CoinsKey)), "1250");
}

TEST_F(WalletTest, StoredFormIsFixedByTheBuiltInKey) {
    // Pinned: changing the built-in key or the scheme would make every saved balance unreadable.
    const std::pair<std::string, std::string> cases[] = {{"0", "Bw=="},
                                                         {"1250", "BgEMAQ=="},
                                                         {"-20", "GgEJ"},
                                                         {"2147483647", "BQINBgEIAQ4AAQ=="},
                                                         {"-2147483648", "GgEIBQIECgsCAgk="}};
    // The scrambled form has one byte per character, so "1250" becomes four bytes, or eight Base64
    // characters. Both directions are checked against the fixed text, as a plain round trip would
    // still pass after a change of key.
    for (const auto& [digits, stored] : cases) {
        EXPECT_EQ(FinancialManager::Encrypt(digits, FinancialManager::EncryptionKey()), stored);
        EXPECT_EQ(Unscrambled(stored), digits);
    }
}

TEST_F(WalletTest, BalancesSurviveSaveAndLoad) {
    for (int32_t v : {0, 1, 1250, INT_MAX, -1, -20, INT_MIN}) {
        {
            auto& w = Wallet();
            // Assigning the fields directly saves nothing, so the save on destruction is the only
            // thing that can carry the values over.
            w.coins = v;
            // INT_MIN has no positive counterpart in 32 bits, so negating it would overflow; 7
            // stands in for that one case.
            w.gems = v == INT_MIN ? 7 : -v;
            tw->Destroy(w.gameObject());  // saved when destroyed
            tw.Frame();
        }
        // Closing and reopening the store makes sure the values come from the file and not from
        // memory.
        Reopen();
        auto& w = Wallet();
        EXPECT_EQ(w.coins, v);
        EXPECT_EQ(w.gems, v == INT_MIN ? 7 : -v);
        // The wallet has to go before the next round, or the next one would count as a duplicate
        // and remove itself.
        tw->Destroy(w.gameObject());
        tw.Frame();
    }
}

TEST_F(WalletTest, AddingAppliesNoBoundButTheInt32Range) {
    auto& w = Wallet();
    w.AddCoins(30);
    // A balance may go below zero: 30 - 50 leaves -20, and it is stored with its sign.
    w.AddCoins(-50);
    EXPECT_EQ(w.coins, -20);
    EXPECT_EQ(Unscrambled(Prefs::GetString(FinancialManager::CoinsKey)), "-20");

    LogCapture log;
    w.AddGems(INT_MAX);
    // INT_MAX + 5 stays at INT_MAX, and below, -20 + INT_MIN stays at INT_MIN. Each of these two
    // logs a warning; the exact step from 0 to INT_MAX does not.
    w.AddGems(5);
    EXPECT_EQ(w.gems, INT_MAX);
    w.AddCoins(INT_MIN);
    EXPECT_EQ(w.coins, INT_MIN);
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 2u);
}

TEST_F(WalletTest, PurchasesNeedEnoughAndSaveOnlyWhenMade) {
    auto& w = Wallet();
    w.AddCoins(100);
    w.AddGems(3);
    EXPECT_FALSE(w.PurchaseWithCoins(101));
    EXPECT_FALSE(w.PurchaseWithGems(4));
    EXPECT_EQ(w.coins, 100);
    EXPECT_EQ(w.gems, 3);
    // Spending the whole balance is allowed: 101 out of 100 fails, 100 out of 100 succeeds and
    // leaves 0.
    EXPECT_TRUE(w.PurchaseWithCoins(100));
    EXPECT_TRUE(w.PurchaseWithGems(3));
    EXPECT_EQ(w.GetCoins(), 0);
    EXPECT_EQ(w.GetGems(), 0);
    EXPECT_EQ(Unscrambled(CommittedString(FinancialManager::CoinsKey)), "0");
    EXPECT_EQ(Unscrambled(CommittedString(FinancialManager::GemsKey)), "0");
}

TEST_F(WalletTest, UnreadableStoredBalanceCountsAsZeroAndIsKeptUntilItChanges) {
    const std::string key(FinancialManager::EncryptionKey());
    // One entry for each way to fail: text that doesn't decode, a trailing letter, a number one
    // above INT_MAX, no digits at all, and a leading space.
    const std::string bad[] = {
        "not base64!",
        FinancialManager::Encrypt("12a", key),
        FinancialManager::Encrypt("2147483648", key),  // past int32
        FinancialManager::Encrypt("", key),
        FinancialManager::Encrypt(" 5", key),
    };
    for (const std::string& stored : bad) {
        Prefs::SetString(FinancialManager::CoinsKey, stored);
        // A readable gem balance beside the bad one shows that each balance is judged by itself,
        // and that only the coins cause a warning.
        Prefs::SetString(FinancialManager::GemsKey, FinancialManager::Encrypt("9", key));
        LogCapture log;
        auto& w = Wallet();
        EXPECT_EQ(w.coins, 0) << stored;
        EXPECT_EQ(w.gems, 9);
        EXPECT_EQ(log.Texts(LogLevel::Warning),
                  std::vector<std::string>{
                      "FinancialManager: the stored coin balance is unreadable; it counts as 0."});
        w.AddGems(1);                 // a change of the other balance
        tw->Destroy(w.gameObject());  // and the save when destroyed
        tw.Frame();
        EXPECT_EQ(Prefs::GetString(FinancialManager::CoinsKey), stored);
        EXPECT_EQ(Unscrambled(Prefs::GetString(FinancialManager::GemsKey)), "10");
    }
    auto& w = Wallet();
    // The new balance counts from 0, so the sum is 5, and from here on the old text is gone.
    w.AddCoins(5);  // a real change replaces it
    EXPECT_EQ(Unscrambled(Prefs::GetString(FinancialManager::CoinsKey)), "5");
}

TEST_F(WalletTest, BalanceStoredAsAnotherTypeIsUnreadableNotACrash) {
    // The wallet expects text under this key, so an integer is treated like damaged text: a
    // warning and a balance of 0.
    Prefs::SetInt(FinancialManager::GemsKey, 42);
    LogCapture log;
    auto& w = Wallet();
    EXPECT_EQ(w.gems, 0);
    EXPECT_EQ(log.Count(LogLevel::Warning,
                        "FinancialManager: the stored gem balance is unreadable; it counts as 0."),
              1u);
}

TEST_F(WalletTest, ARowTheStoreCannotReadIsNeverOverwrittenByAZeroAtExit) {
    // 777 coins kept as a BLOB (by a damaged file or another build), gems under an unknown type.
    const std::string key(FinancialManager::EncryptionKey());
    // The store is closed while the test writes to its file directly. The table needed by the
    // insert exists already, because the fixture opened the store once.
    Prefs::Close();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO kv VALUES(?1, ?2, ?3)", -1, &s, nullptr),
              SQLITE_OK);
    const std::string coins = FinancialManager::Encrypt("777", key);
    const std::string gems = FinancialManager::Encrypt("5", key);
    sqlite3_bind_text(s, 1, FinancialManager::CoinsKey.data(),
                      static_cast<int>(FinancialManager::CoinsKey.size()), SQLITE_STATIC);
    // The coin row gets type 2 but a blob as its value; the gem row below has a text value under
    // type 9.
    sqlite3_bind_int(s, 2, 2);
    sqlite3_bind_blob(s, 3, coins.data(), static_cast<int>(coins.size()), SQLITE_STATIC);
    EXPECT_EQ(sqlite3_step(s), SQLITE_DONE);
    // A statement must be reset before it can be bound and run again.
    sqlite3_reset(s);
    sqlite3_bind_text(s, 1, FinancialManager::GemsKey.data(),
                      static_cast<int>(FinancialManager::GemsKey.size()), SQLITE_STATIC);
    sqlite3_bind_int(s, 2, 9);
    sqlite3_bind_text(s, 3, gems.data(), static_cast<int>(gems.size()), SQLITE_STATIC);
    EXPECT_EQ(sqlite3_step(s), SQLITE_DONE);
    sqlite3_finalize(s);
    sqlite3_close(db);
    Prefs::Open(file());

    LogCapture log;
    auto& w = Wallet();
    EXPECT_EQ(w.coins, 0);
    EXPECT_EQ(w.gems, 0);
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning,
                     "FinancialManager: the stored coin balance is unreadable; it counts as 0."));
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning,
                     "FinancialManager: the stored gem balance is unreadable; it counts as 0."));
    tw->Destroy(w.gameObject());  // the save at exit
    tw.Frame();
    // Closed again so that the check below reads what is really in the file.
    Prefs::Close();

    ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT type, value FROM kv WHERE key = ?1", -1, &s, nullptr),
              SQLITE_OK);
    // Type and bytes must both be unchanged. The value is read as a blob with its length because
    // the coin row holds one.
    for (const auto& [k, type, stored] : {std::tuple{FinancialManager::CoinsKey, 2, coins},
                                          std::tuple{FinancialManager::GemsKey, 9, gems}}) {
        sqlite3_bind_text(s, 1, k.data(), static_cast<int>(k.size()), SQLITE_STATIC);
        ASSERT_EQ(sqlite3_step(s), SQLITE_ROW) << k;
        EXPECT_EQ(sqlite3_column_int(s, 0), type) << k;
        EXPECT_EQ(std::string(static_cast<const char*>(sqlite3_column_blob(s, 1)),
                              static_cast<size_t>(sqlite3_column_bytes(s, 1))),
                  stored)
            << k;
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    Prefs::Open(file());
}

TEST_F(WalletTest, ABalanceScrambledWithAnotherKeyMostlyReadsAsAnotherNumber) {
    // Saved under the built-in key, read under one whose first digit differs.
    auto& saved = Wallet();
    saved.AddGems(1250);
    // Destroyed before the key changes, otherwise its last save would already use the new key.
    tw->Destroy(saved.gameObject());
    tw.Frame();
    ASSERT_TRUE(game::WalletSettings::Set({"339150284617305928461730592"}));
    Reopen();
    LogCapture log;
    auto& w = Wallet();
    // The first digit of the key differs, so only the first character of each balance changes: 0
    // reads as 4 and 1250 as 5250. Both are valid numbers, so there is no warning and a wrong key
    // goes unnoticed. The coins are affected too because adding gems saved them as 0.
    EXPECT_EQ(w.coins, 4);
    EXPECT_EQ(w.gems, 5250);
    EXPECT_EQ(log.Texts(LogLevel::Warning), std::vector<std::string>{});
}

TEST_F(WalletTest, KeySettingIsUsedAndMustBe27Digits) {
    LogCapture log;
    // The last two are near misses: 27 characters ending in a letter, and 28 digits. A refused
    // setting leaves the built-in key in use.
    for (std::string bad :
         {"", "12345", "73915028461730592846173059x", "7391502846173059284617305921"})
        EXPECT_FALSE(game::WalletSettings::Set({bad})) << bad;
    EXPECT_EQ(FinancialManager::EncryptionKey(), game::WalletSettings::kBuiltInEncryptionKey);

    const std::string other = "111111111111111111111111111";
    ASSERT_TRUE(game::WalletSettings::Set({other}));
    auto& w = Wallet();
    w.AddCoins(1250);
    // The wallet picks up the new key without being told, and the stored text differs from the one
    // the built-in key gives for 1250.
    EXPECT_EQ(Prefs::GetString(FinancialManager::CoinsKey),
              FinancialManager::Encrypt("1250", other));
    EXPECT_NE(Prefs::GetString(FinancialManager::CoinsKey), "BgEMAQ==");
}

TEST_F(WalletTest, DuplicateWalletRemovesItselfAndNeverWritesAnOldBalanceBack) {
    auto& first = Wallet();
    first.AddCoins(100);
    tw.Frame();
    auto& second = Wallet();
    platform::Ref<FinancialManager> secondRef(second);
    // The duplicate loaded 100 when it was created. If it saved on its way out, it would overwrite
    // the 150 written here.
    first.AddCoins(50);  // in the same frame the duplicate goes
    tw.Frame();
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(FinancialManager::instance.Get(), &first);
    EXPECT_EQ(Unscrambled(CommittedString(FinancialManager::CoinsKey)), "150");
}

// The sign is not counted as a digit, so -999 gets no separator, and 100000 gets none in front.
// INT_MIN is included because its absolute value doesn't fit in 32 bits.
TEST_F(WalletTest, FormatCurrencyGroupsWithTheCurrentSeparator) {
    const std::pair<int32_t, std::string> cases[] = {
        {0, "0"},          {999, "999"},           {1000, "1,000"},
        {-1000, "-1,000"}, {1234567, "1,234,567"}, {INT_MIN, "-2,147,483,648"},
        {-999, "-999"},    {100000, "100,000"}};
    for (const auto& [v, text] : cases) EXPECT_EQ(game::CashShow::FormatCurrency(v), text);
    // Kept so that the shared separator can be restored for other tests.
    const std::string saved = game::NumberFormat::groupSeparator;
    game::NumberFormat::groupSeparator = "\u202F";  // a multi-byte separator
    EXPECT_EQ(game::CashShow::FormatCurrency(1000), "1\u202F000");
    game::NumberFormat::groupSeparator = saved;
}

TEST_F(WalletTest, CashShowRefreshesAtStartAndOnRequestOnly) {
    auto& w = Wallet();
    w.coins = 1000;
    w.gems = 999;
    auto& a = Make<game::CashShow>("a");
    auto& coins = Make<platform::StyledText>();
    a.CoinsText = coins;
    auto& b = Make<game::CashShow>("b");
    EXPECT_EQ(game::CashShow::instance.Get(), &b);  // the last enabled
    // Switching off and on makes this one the latest enabled, so it takes over the instance.
    a.gameObject().SetActive(false);
    a.gameObject().SetActive(true);
    EXPECT_EQ(game::CashShow::instance.Get(), &a);
    tw.Frame();  // starts: a first, then b
    EXPECT_EQ(coins.text, "1,000");
    // Start claims the instance as well, so b, which starts last, gets it back.
    EXPECT_EQ(game::CashShow::instance.Get(), &b);

    w.AddCoins(1);
    a.gameObject().SetActive(false);
    a.gameObject().SetActive(true);  // enabling again does not refresh
    // Neither the added coin nor the new enable touched the label, so code that changes a balance
    // has to call UpdateText itself.
    EXPECT_EQ(coins.text, "1,000");
    a.UpdateText();
    EXPECT_EQ(coins.text, "1,001");
}

TEST_F(WalletTest, CashPanelAddsFiftyPerShow) {
    Prefs::SetInt(game::StringKeys::Key_CashtOTAL, 20);
    auto& handler = Make<game::CashPanelHandler>("cash");
    auto& label = Make<platform::Text>("total");
    auto& panel = testing_support::MakeObject("panel");
    panel.SetActive(false);
    handler.CastTotalText = label;
    handler.Cashpanel = panel;
    tw.Frame();
    EXPECT_EQ(game::CashPanelHandler::instance.Get(), &handler);
    EXPECT_EQ(label.text, "20");
    // Each call adds 50, even with the panel already open: 20 + 3 * 50 = 170.
    for (int i = 0; i < 3; ++i) handler.CashPanelShow();
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_EQ(label.text, "170");
    EXPECT_EQ(Prefs::GetInt(game::StringKeys::Key_CashtOTAL), 170);

    // Written straight to the store to show that each call reads the total again; a remembered 170
    // would have given 220. Adding 50 here would pass INT_MAX, so the total stops at that limit.
    Prefs::SetInt(game::StringKeys::Key_CashtOTAL, INT_MAX - 10);
    LogCapture log;
    handler.CashPanelShow();
    EXPECT_EQ(label.text, std::to_string(INT_MAX));
    EXPECT_EQ(log.Count(LogLevel::Warning,
                        "CashPanelHandler: cash total limit reached; the total stops there."),
              1u);
}

}  // namespace
