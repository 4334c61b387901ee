// Fixture for the garage tests: the wallet, the dinosaur hand-over, the menu switch and the info
// panel around the garage as the scene data builds it, on a store kept on disk between loads.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "data/Builders.hpp"
#include "data/Garage.hpp"
#include "menus/CameraPath.hpp"
#include "menus/CarGarageHandler.hpp"
#include "menus/InfoPanelManger.hpp"
#include "menus/MenuManager.hpp"
#include "menus/RexNameManger.hpp"
#include "menus/RexUpgradeManager.hpp"
#include "menus/UpgradeHandler.hpp"
#include "platform/storage/PreferencesStore.hpp"
#include "platform/storage/Prefs.hpp"
#include "platform/storage/StorageModule.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/StyledText.hpp"
#include "platform/ui/UiModule.hpp"
#include "state/CashShow.hpp"
#include "state/ChangeLightColor.hpp"
#include "state/FinancialManager.hpp"
#include "state/PlayerManager.hpp"
#include "state/StringKeys.hpp"
#include "tests/support/TestWorld.hpp"

namespace garage_test {

constexpr int kScene = 1;

inline void BuildScene(platform::World& w) {
    using game::data::Child;
    platform::GameObject& managers = w.CreateObject("GameManagers");
    managers.AddComponent<game::FinancialManager>();
    managers.AddComponent<game::PlayerManager>().playerLevel = -1;
    managers.AddComponent<game::ChangeLightColor>();  // the hand-over sets the light
    auto& menu = w.CreateObject("MenuManager").AddComponent<game::MenuManager>();
    platform::GameObject& menuContent = w.CreateObject("MenuContent");
    platform::GameObject& game = w.CreateObject("GameContent");
    menu.MenuContant = menuContent;
    menu.GameContant = game;
    platform::GameObject& canvas = Child(menuContent, "Canvas");
    auto& cash = canvas.AddComponent<game::CashShow>();
    cash.CoinsText = Child(canvas, "CoinsText").AddComponent<platform::StyledText>();
    cash.gemsText = Child(canvas, "GemsText").AddComponent<platform::StyledText>();
    auto& info = menuContent.AddComponent<game::InfoPanelManger>();
    platform::GameObject& infoPanel = Child(canvas, "InfoPanel");
    info.infoPanel = infoPanel;
    info.infoPaneliner = Child(infoPanel, "InfoPaneliner");
    info.updatesPanel = Child(infoPanel, "UpdatesPanel");
    game::data::BuildGarage(menuContent, canvas, menu, info);
    game.SetActive(false);
}

class GarageScene : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.f / 60.f;

    GarageScene() {
        platform::Prefs::Open(file());
        tw->Module<platform::StorageModule>();
        tw->RegisterScene(kScene, "Main", BuildScene);
    }

    std::filesystem::path file() const { return tw.dataDir() / platform::Prefs::kFileName; }
    int Committed(std::string_view key, int def = -999) const {
        return platform::PreferencesStore(file()).GetInt(key, def);
    }
    void Store(std::string_view key, int v) {
        platform::Prefs::SetInt(key, v);
        platform::Prefs::Save();
    }
    // Loads the scene, runs its first frame (the starts) and opens the garage as its menu
    // button does.
    void Launch(bool open = true) {
        tw->LoadSceneNow(kScene);
        tw.Frame();
        if (!open || !game::MenuManager::instance->MenuContant->activeSelf()) return;
        game::MenuManager::instance->GaragePanel->SetActive(true);
        game::MenuManager::instance->GarageContent->SetActive(true);
    }

    game::CarGarageHandler& Garage() { return *game::CarGarageHandler::instance; }
    game::FinancialManager& Wallet() { return *game::FinancialManager::instance; }
    game::MenuManager& Menu() { return *game::MenuManager::instance; }
    game::UpgradeHandler& Upgrades() { return *game::UpgradeHandler::instance; }
    game::RexUpgradeManager& Rules() { return *Upgrades().rexUpgradeManager; }
    void SetBalance(int coins, int gems) {
        Wallet().AddCoins(coins - Wallet().coins);
        Wallet().AddGems(gems - Wallet().gems);
    }
    static bool On(const platform::Ref<platform::GameObject>& o) { return o && o->activeSelf(); }
    bool ModelOn(int i) { return On(Garage().carlist[static_cast<size_t>(i)].Car); }
    game::CameraPath& Walker(int i) {
        return *Garage().carlist[static_cast<size_t>(i)].Car->GetComponent<game::CameraPath>();
    }
    // The scene data's unlock mark of dinosaur `i`, before or after the scene loads.
    void Unlock(int i) { Store("GarageUnlocked" + std::to_string(i), 1); }
    // Clicks a button the way the front end does and runs the frame that delivers it.
    void Click(const platform::Ref<platform::GameObject>& o) {
        ASSERT_TRUE(o);
        auto* b = o->GetComponent<platform::Button>();
        ASSERT_NE(b, nullptr) << o->name();
        tw->Module<platform::UiModule>().QueueClick(*b);
        tw.Frame();
    }

    // Declared before the world: closes the store after the world's destroy callbacks saved.
    struct Closer {
        ~Closer() { platform::Prefs::Close(); }
    } closer_;
    testing_support::TestWorld tw{kFrame, 20261227};
};

}  // namespace garage_test
