// Fixture for the daily-reward tests: the pieces of the main scene the daily reward reaches (the
// wallet and its labels, a garage of two models, the menu's main panel) around the daily reward
// as the scene data builds it, launched at a chosen device time on a store kept between launches.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "data/DailyReward.hpp"
#include "menus/CarGarageHandler.hpp"
#include "menus/DailyRewardHandler.hpp"
#include "platform/services/DailyRewards.hpp"
#include "platform/services/LocalClock.hpp"
#include "platform/storage/Prefs.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/StyledText.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiModule.hpp"
#include "state/CashShow.hpp"
#include "state/FinancialManager.hpp"
#include "tests/support/TestWorld.hpp"

namespace daily_test {

using platform::GameObject;
using platform::LocalDateTime;

inline const LocalDateTime kT0 =
    LocalDateTime::FromLocal(2026, 12, 1, 9, 30, 0, std::chrono::minutes{60});

inline LocalDateTime HoursAfter(const LocalDateTime& t, double hours) {
    return t + std::chrono::duration_cast<platform::Ticks>(
                   std::chrono::duration<double, std::ratio<3600>>(hours));
}

inline void BuildScene(platform::World& w) {
    w.CreateObject("GameManagers").AddComponent<game::FinancialManager>();

    GameObject& canvas = w.CreateObject("Canvas");
    auto& cash = canvas.AddComponent<game::CashShow>();
    cash.CoinsText =
        w.CreateObject("CoinsText", &canvas.transform()).AddComponent<platform::StyledText>();
    cash.gemsText =
        w.CreateObject("GemsText", &canvas.transform()).AddComponent<platform::StyledText>();
    GameObject& mainPanel = w.CreateObject("MainPanel", &canvas.transform());

    auto& garage = w.CreateObject("Garage").AddComponent<game::CarGarageHandler>();
    for (int i = 0; i < 2; ++i) {
        game::Cars car;
        car.Car = w.CreateObject("Model" + std::to_string(i));
        car.titile = "Dino " + std::to_string(i);
        car.CarKey = "DailyTestUnlock" + std::to_string(i);
        garage.carlist.push_back(car);
    }

    game::data::BuildDailyReward(canvas, mainPanel);
}

class DailySceneTest : public testing::Test {
  protected:
    static constexpr float kFrame = 0.25f;

    DailySceneTest() : store_(NewStore()) {}
    ~DailySceneTest() override {
        Close();
        std::error_code ec;
        std::filesystem::remove_all(store_, ec);
    }

    // Starts the game at `device` local time: a fresh world on the kept store, the scene loaded
    // and its starts run.
    void Launch(const LocalDateTime& device) {
        Close();
        tw_ = std::make_unique<testing_support::TestWorld>(kFrame);
        OpenStore();
        platform::LocalClock::Get().Set(device);
        tw_->world().RegisterScene(1, "Main", BuildScene);
        tw_->world().LoadSceneNow(1);
        tw_->Frame();
    }
    // Quits: the world's destroy callbacks save, then the store is committed.
    void Close() {
        tw_.reset();
        if (platform::Prefs::IsOpen()) platform::Prefs::Close();
    }

    testing_support::TestWorld& tw() { return *tw_; }
    game::DailyRewardHandler& handler() { return *game::DailyRewardHandler::instance; }
    platform::DailyRewards& kit() { return *platform::DailyRewards::instance; }
    game::FinancialManager& wallet() { return *game::FinancialManager::instance; }

    GameObject& Panel() { return *handler().panelReward; }
    GameObject& MainPanel() { return *handler().MainPanel; }
    static GameObject& ChildOf(GameObject& parent, std::string_view name) {
        platform::Transform* t = parent.transform().Find(name);
        if (!t) throw std::runtime_error("no child " + std::string(name));
        return t->gameObject();
    }
    GameObject& Tile(int day) { return *handler().dailyRewards.at(static_cast<size_t>(day - 1)); }
    GameObject& Mark(int day) { return ChildOf(Tile(day), "ClaimedMark"); }

    // Clicks a button as a player does, then runs the frame that takes it.
    void Click(GameObject& object) {
        auto* button = object.GetComponent<platform::Button>();
        ASSERT_NE(button, nullptr) << object.name();
        ASSERT_TRUE(object.activeInHierarchy()) << object.name() << " is not shown";
        tw().world().Module<platform::UiModule>().QueueClick(*button);
        tw().Frame();
    }

    // Between launches too: opens the kept store when no launch has it open.
    void StoreClaim(int day, const LocalDateTime& at) {
        OpenStore();
        platform::Prefs::SetInt(platform::DailyRewards::LastRewardKey, day);
        platform::Prefs::SetString(platform::DailyRewards::LastRewardTimeKey, at.ToIso8601());
    }
    void StoreText(std::string_view key, std::string_view text) {
        OpenStore();
        platform::Prefs::SetString(key, text);
    }
    void OpenStore() {
        if (!platform::Prefs::IsOpen()) platform::Prefs::Open(file());
    }
    // The kept store's file: what a killed process would leave is what a second reader finds.
    std::filesystem::path file() const { return store_ / platform::Prefs::kFileName; }

  private:
    static std::filesystem::path NewStore() {
        static int n = 0;
        auto dir = std::filesystem::temp_directory_path() /
                   ("dinogame-daily-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        return dir;
    }

    std::filesystem::path store_;
    std::unique_ptr<testing_support::TestWorld> tw_;
};

}  // namespace daily_test
