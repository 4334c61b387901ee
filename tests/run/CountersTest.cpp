// The distance, eat and special-ability kill counters and their achievements, over scene loads,
// with the games service signed in, signed out and refusing.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <set>
#include <string>

#include "platform/core/Log.hpp"
#include "platform/services/GamesService.hpp"
#include "platform/storage/PreferencesStore.hpp"
#include "platform/storage/Prefs.hpp"
#include "run/AbilityKillCounter.hpp"
#include "run/AchievementIds.hpp"
#include "run/AchievementSettings.hpp"
#include "run/AchivementManger.hpp"
#include "run/DistanceManager.hpp"
#include "run/EatCounter.hpp"
#include "run/GamesServiceAuthentication.hpp"
#include "run/SurvialTimer.hpp"
#include "state/HashedStorageKey.hpp"
#include "state/PlayerManager.hpp"
#include "tests/support/TestWorld.hpp"

using game::AchievementIds;
using game::AchievementSettings;
using game::DistanceManager;
using game::EatCounter;
using game::HashedStorageKey;
using game::SpecialAbilityKillCounter;
using platform::GamesService;
using platform::Prefs;
using Kind = platform::GamesService::RequestKind;

namespace {

// How the games service treats this scene's sign-in and reports.
struct Service {
    bool signsIn = true;
    bool accepts = true;
};

// A main scene with only what the counters reach: the dinosaur played, sign-in, the achievement
// service, the eat counter and a distance tracker (which survives the loads).
class CountersTest : public testing::Test {
  protected:
    static constexpr float kFrame = 0.25f;

    CountersTest() : tw(kFrame) {
        Prefs::Open(file());
        GamesService::Get().settings.latencySeconds = 0.f;
        tw->RegisterScene(1, "Main", [this](platform::World& w) { BuildMain(w); });
    }
    ~CountersTest() override {
        DistanceManager::Instance.Reset();
        EatCounter::instance.Reset();
        SpecialAbilityKillCounter::Instance.Reset();
    }

    std::filesystem::path file() const { return tw.dataDir() / "prefs.db"; }
    int Committed(std::string_view key) const {
        return platform::PreferencesStore(file()).GetInt(key, -999);
    }
    size_t Reports(std::string_view id) const {
        return GamesService::Get().CountRequests(Kind::AchievementProgress, id);
    }

    // Loads the main scene for a run with that dinosaur; signed in (or not) by the second frame.
    void Load(int dinosaur, Service service = {}) {
        dinosaur_ = dinosaur;
        GamesService& games = GamesService::Get();
        games.settings.signInSucceeds = service.signsIn;
        games.settings.reportsSucceed = service.accepts;
        tw->LoadSceneNow(1);
        tw.Frames(2);
    }
    DistanceManager& Tracker() const { return *DistanceManager::Instance; }

    void BuildMain(platform::World& w) {
        players = &w.CreateObject("PlayerManager").AddComponent<game::PlayerManager>();
        players->playerLevel = dinosaur_;
        platform::GameObject& services = w.CreateObject("Services");
        signIn = &services.AddComponent<game::GamesServiceAuthentication>();
        achievements = &services.AddComponent<game::AchivementManger>();
        eat = &services.AddComponent<EatCounter>();
        w.CreateObject("DistanceManager").AddComponent<DistanceManager>();
    }

  private:
    struct Closer {
        ~Closer() { Prefs::Close(); }
    } closer_;

  protected:
    testing_support::TestWorld tw;
    int dinosaur_ = 0;
    game::PlayerManager* players = nullptr;
    game::GamesServiceAuthentication* signIn = nullptr;
    game::AchivementManger* achievements = nullptr;
    EatCounter* eat = nullptr;
};

// ---------------------------------------------------------------- the service's three moods

struct ServiceCase {
    const char* name;
    Service service;
    // Reports of the achievement after two qualifying events (a refused report is made again;
    // signed out, the achievement service sends nothing, the eat counter's own report is refused).
    size_t eatReports;
    size_t distanceReports;
    bool marked;
};

void PrintTo(const ServiceCase& c, std::ostream* os) {
    *os << c.name;
}

const ServiceCase kServiceCases[] = {
    {"SignedIn", {true, true}, 1, 1, true},
    {"SignedOut", {false, true}, 2, 0, false},
    {"Refusing", {true, false}, 2, 2, false},
};

class ServiceModes : public CountersTest, public testing::WithParamInterface<ServiceCase> {
  protected:
    // Later, in a scene that signs in and a service that accepts: one more qualifying event
    // reports once more if no mark was stored, and the mark is stored now.
    void ThenAccepted(std::string_view id, size_t before, const std::function<void()>& event) {
        Load(dinosaur_);
        event();
        tw.Frame();
        EXPECT_EQ(Reports(id), before + (GetParam().marked ? 0u : 1u));
        EXPECT_EQ(Committed(id), 101);
    }
};

// Prey threshold 50 for dinosaur 0: the 51st prey ever eaten with it is the first to report.
TEST_P(ServiceModes, PreyAchievement) {
    const ServiceCase& c = GetParam();
    const std::string& id = AchievementIds::BabyFeast;
    Prefs::SetInt(HashedStorageKey(id), 49);
    Load(0, c.service);
    eat->AddEat();  // the 50th
    tw.Frame();
    EXPECT_EQ(Reports(id), 0u);
    eat->AddEat();
    tw.Frame();
    eat->AddEat();
    tw.Frame();
    EXPECT_EQ(Reports(id), c.eatReports);
    EXPECT_EQ(Committed(id) == 101, c.marked);
    EXPECT_EQ(Committed(HashedStorageKey(id)), 52);
    ThenAccepted(id, c.eatReports, [this] { eat->AddEat(); });
}

// Enemy threshold 5 for dinosaur 0, on this run's count.
TEST_P(ServiceModes, EnemyAchievement) {
    const ServiceCase& c = GetParam();
    const std::string& id = AchievementIds::ZapMaster;
    Load(0, c.service);
    for (int i = 0; i < 5; ++i) eat->AddEnemyEat();
    tw.Frame();
    EXPECT_EQ(Reports(id), 0u);
    eat->AddEnemyEat();  // the sixth
    tw.Frame();
    eat->AddEnemyEat();
    tw.Frame();
    EXPECT_EQ(Reports(id), c.eatReports);
    EXPECT_EQ(Committed(id) == 101, c.marked);
    ThenAccepted(id, c.eatReports, [this] {
        for (int i = 0; i < 6; ++i) eat->AddEnemyEat();
    });
}

// Distance threshold 500 for dinosaur 0, on the distance walked this launch.
TEST_P(ServiceModes, DistanceAchievement) {
    const ServiceCase& c = GetParam();
    const std::string& id = AchievementIds::DinoDomination;
    Load(0, c.service);
    Tracker().UpdateDistance(500.f);
    tw.Frame();
    EXPECT_EQ(Reports(id), 0u);
    Tracker().UpdateDistance(1.f);
    tw.Frame();
    Tracker().UpdateDistance(1.f);
    tw.Frame();
    EXPECT_EQ(Reports(id), c.distanceReports);
    EXPECT_EQ(Committed(id) == 101, c.marked);
    ThenAccepted(id, c.distanceReports, [this] { Tracker().UpdateDistance(1.f); });
}

INSTANTIATE_TEST_SUITE_P(Service, ServiceModes, testing::ValuesIn(kServiceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- eat counter

TEST_F(CountersTest, EachDinosaurHasItsOwnKeys) {
    const std::string highestSuffix = HashedStorageKey("Keyforhighestcout");
    std::set<std::string> enemyKeys;
    for (int i = 0; i < 12; ++i) {
        Load(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(eat->dinosaurIndex(), i);
        const auto at = static_cast<size_t>(i);
        EXPECT_EQ(eat->PlayerEatAchivCountKey, eat->PlayerAchivementPreyKeysArray[at]);
        EXPECT_EQ(eat->PlayerEnemyCountAchivKey, eat->PlayerAchivementPredatorKeysArray[at]);
        EXPECT_EQ(eat->PlayerEatAchivCountScore, eat->PlayerAchivementPreyScoreArray[at]);
        EXPECT_EQ(eat->PlayerEnemyCountAchivScore, eat->PlayerAchivementPredatorScoreArray[at]);
        EXPECT_EQ(eat->PlayerEatCountKey, HashedStorageKey(eat->PlayerEatAchivCountKey));
        EXPECT_EQ(eat->PlayerHighestEatKey, "player" + std::to_string(i) + highestSuffix);
        EXPECT_EQ(eat->PlayerEnemyCountKey, HashedStorageKey(eat->PlayerEnemyCountAchivKey));
        enemyKeys.insert(eat->PlayerEnemyCountKey);
    }
    EXPECT_EQ(enemyKeys.size(), 12u);
}

// Dinosaurs 1 and 5 once shared one stored enemy count (the same character at their index).
TEST_F(CountersTest, EnemyCountsAreKeptPerDinosaur) {
    Load(1);
    for (int i = 0; i < 3; ++i) eat->AddEnemyEat();
    Load(5);
    EXPECT_EQ(eat->enemyTotalEatCount, 0);
    eat->AddEnemyEat();
    Load(1);
    EXPECT_EQ(eat->enemyTotalEatCount, 3);
    EXPECT_EQ(eat->enemyEatCount, 0);  // a new run
    Load(5);
    EXPECT_EQ(eat->enemyTotalEatCount, 1);
}

// A count kept under the old shared key is where a dinosaur without its own count goes on from.
TEST_F(CountersTest, EnemyCountGoesOnFromTheOldSharedKey) {
    const auto c = static_cast<uint32_t>(AchievementIds::MoltenConqueror[1]);
    Prefs::SetInt(std::to_string(static_cast<int32_t>(c + c * 65536u)), 7);
    Load(1);
    EXPECT_EQ(eat->enemyTotalEatCount, 7);
    eat->AddEnemyEat();
    EXPECT_EQ(Committed(HashedStorageKey(AchievementIds::MoltenConqueror)), 8);
}

// The garage's play hands the dinosaur over after the counter started: it counts for that one.
TEST_F(CountersTest, EatCountsForTheDinosaurPlayed) {
    Load(0);
    players->playerLevel = 7;
    eat->AddEat();
    EXPECT_EQ(eat->dinosaurIndex(), 7);
    EXPECT_EQ(eat->PlayerEatAchivCountKey, AchievementIds::AquaticDevourer);
    EXPECT_EQ(Committed(HashedStorageKey(AchievementIds::AquaticDevourer)), 1);
    EXPECT_EQ(Committed(HashedStorageKey(AchievementIds::BabyFeast)), -999);
    EXPECT_EQ(Committed("player7" + HashedStorageKey("Keyforhighestcout")), 1);
}

TEST_F(CountersTest, TotalsAndBestRun) {
    Prefs::SetInt("TotalEatCount", 30);
    Prefs::SetInt("HighestEatCount", 10);
    Load(3);
    for (int i = 0; i < 10; ++i) eat->AddEat();
    EXPECT_EQ(Committed("HighestEatCount"), 10);
    eat->AddEat();
    eat->AddEat();
    EXPECT_EQ(eat->GetHighestKills(), 12);
    EXPECT_EQ(Committed("HighestEatCount"), 12);
    EXPECT_EQ(Committed("TotalEatCount"), 42);
    Load(4);
    eat->AddEat();
    EXPECT_EQ(eat->eatCount, 1);
    EXPECT_EQ(eat->eatCountForPlayer, 1);
    EXPECT_EQ(Committed("TotalEatCount"), 43);
    EXPECT_EQ(Committed("HighestEatCount"), 12);
}

// Six enemies over two runs stay under dinosaur 0's threshold of 5.
TEST_F(CountersTest, EnemyThresholdIsPerRun) {
    Load(0);
    for (int i = 0; i < 3; ++i) eat->AddEnemyEat();
    Load(0);
    for (int i = 0; i < 3; ++i) eat->AddEnemyEat();
    tw.Frame();
    EXPECT_EQ(eat->enemyTotalEatCount, 6);
    EXPECT_EQ(Reports(AchievementIds::ZapMaster), 0u);
}

TEST_F(CountersTest, WithoutADinosaurOnlyTheTotalsCount) {
    platform::LogCapture log;
    Load(12);
    eat->AddEat();
    eat->AddEat();
    EXPECT_EQ(eat->dinosaurIndex(), -1);
    EXPECT_EQ(Committed("TotalEatCount"), 2);
    EXPECT_FALSE(Prefs::HasKey(""));
    EXPECT_EQ(log.Count(platform::LogLevel::Error,
                        "EatCounter: dinosaur index 12 has no counters; only the all-dinosaur "
                        "counts are kept."),
              1u);
}

// Counters stored over many runs stop at the int's maximum instead of overflowing.
TEST_F(CountersTest, StoredCountsAtTheirLimitStayThere) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    const std::string prey = HashedStorageKey(AchievementIds::InfernoFeeder);
    const std::string enemies = HashedStorageKey(AchievementIds::MoltenConqueror);
    const std::string best = "player1" + HashedStorageKey("Keyforhighestcout");
    for (const std::string& key :
         {std::string("TotalEatCount"), std::string("HighestEatCount"), prey, enemies, best})
        Prefs::SetInt(key, kMax);
    Load(1);
    eat->AddEat();
    eat->AddEnemyEat();
    EXPECT_EQ(eat->totalEatCount, kMax);
    EXPECT_EQ(eat->eatCountForPlayer, kMax);
    EXPECT_EQ(eat->highestEatCountForPlayer, kMax);
    EXPECT_EQ(eat->enemyTotalEatCount, kMax);
    EXPECT_EQ(eat->eatCount, 1);
    for (const std::string& key :
         {std::string("TotalEatCount"), std::string("HighestEatCount"), prey, enemies, best})
        EXPECT_EQ(Committed(key), kMax) << key;

    Prefs::SetInt("AllyDinosKilled", kMax);
    Prefs::SetInt("PredatorDinosKilled", kMax);
    auto& kills = testing_support::MakeObject("Kills").AddComponent<SpecialAbilityKillCounter>();
    kills.AddAllyDinoKill();
    kills.AddPredatorDinoKill();
    EXPECT_EQ(Committed("AllyDinosKilled"), kMax);
    EXPECT_EQ(Committed("PredatorDinosKilled"), kMax);
}

// ---------------------------------------------------------------- distance tracker

// Two runs in one launch: the surviving tracker takes the second run's dinosaur, and the
// distance walked this launch goes on.
TEST_F(CountersTest, DistanceSlotFollowsTheRun) {
    Load(2);
    DistanceManager& first = Tracker();
    EXPECT_EQ(first.PlayerAchivementKey, AchievementIds::GlacialExplorer);
    EXPECT_FLOAT_EQ(first.PlayerAchivementDistance, 2000.f);
    first.UpdateDistance(3.f);
    Load(5);
    ASSERT_EQ(&Tracker(), &first);
    first.UpdateDistance(2.f);
    EXPECT_EQ(first.dinosaurIndex(), 5);
    EXPECT_EQ(first.PlayerAchivementKey, AchievementIds::AvianExplorer);
    EXPECT_FLOAT_EQ(first.PlayerAchivementDistance, 10000.f);
    EXPECT_FLOAT_EQ(first.currentDistance, 5.f);
}

// Dinosaur 2's distance achievement is also its artefact achievement: one mark for both.
TEST_F(CountersTest, SharedIdentifierIsReportedOnce) {
    Load(2);
    Tracker().UpdateDistance(2001.f);
    tw.Frame();
    EXPECT_EQ(Reports(AchievementIds::GlacialExplorer), 1u);
    EXPECT_FALSE(achievements->EliglbilityCheck(AchievementIds::GlacialExplorer));
    achievements->UnlockAchievement(AchievementIds::GlacialExplorer);  // as the artefacts would
    EXPECT_EQ(Reports(AchievementIds::GlacialExplorer), 1u);
}

TEST_F(CountersTest, HistoryKeepsTheLatestHundred) {
    Load(0);
    for (int i = 1; i <= 150; ++i) Tracker().UpdateDistance(1.f);
    std::string expected;
    for (int i = 51; i <= 150; ++i) expected += std::to_string(i) + ".00 ";
    EXPECT_EQ(Tracker().distanceHistory, expected);
    EXPECT_EQ(platform::PreferencesStore(file()).GetString("DistanceHistory", ""), expected);
}

// A long history from an older build, even with doubled or missing spaces, loads as its latest
// hundred entries in the stored form.
TEST_F(CountersTest, LongStoredHistoryLoadsItsLatestEntries) {
    std::string stored, expected;
    for (int i = 1; i <= 250; ++i) {
        stored += std::to_string(i) + ".00" + (i % 7 == 0 ? "  " : " ");
        if (i > 150) expected += std::to_string(i) + ".00 ";
    }
    stored.pop_back();  // no space after the last one
    Prefs::SetString("DistanceHistory", stored);
    Load(0);
    EXPECT_EQ(Tracker().distanceHistory, expected);
    Tracker().UpdateDistance(1.f);
    EXPECT_EQ(Tracker().distanceHistory, expected.substr(expected.find(' ') + 1) + "1.00 ");
}

// ---------------------------------------------------------------- answers after the scene

// The first scene's sign-in (refused, slow) is answered after the next scene's (accepted): it
// must reach neither the gone component nor the new one.
TEST_F(CountersTest, SignInAnswerAfterItsSceneIsGone) {
    GamesService& games = GamesService::Get();
    games.settings.signInSucceeds = false;
    games.settings.latencySeconds = 1.f;
    tw->LoadSceneNow(1);
    tw.Frame();
    games.settings.signInSucceeds = true;
    games.settings.latencySeconds = 0.f;
    tw->LoadSceneNow(1);
    tw.Frames(2);
    ASSERT_TRUE(signIn->isAutherrized);
    tw.Frames(6);  // the old answer arrives
    EXPECT_EQ(games.pendingAnswers(), 0u);
    EXPECT_TRUE(signIn->isAutherrized);
    EXPECT_EQ(game::GamesServiceAuthentication::instance.Get(), signIn);
}

// A report answered after its scene was unloaded still stores its mark.
TEST_F(CountersTest, ReportAnsweredAfterItsSceneIsGone) {
    Prefs::SetInt(HashedStorageKey(AchievementIds::BabyFeast), 50);
    Load(0);
    GamesService::Get().settings.latencySeconds = 1.f;
    achievements->UnlockAchievement(AchievementIds::SurvivalSavvy);
    eat->AddEat();
    ASSERT_EQ(GamesService::Get().pendingAnswers(), 2u);
    tw->LoadSceneNow(1);
    tw.Frames(6);
    EXPECT_EQ(Committed(AchievementIds::SurvivalSavvy), 101);
    EXPECT_EQ(Committed(AchievementIds::BabyFeast), 101);
}

// ---------------------------------------------------------------- special-ability kills

TEST_F(CountersTest, SpecialAbilityKillCounter) {
    Prefs::SetInt("AllyDinosKilled", 4);
    Prefs::SetInt("MyAllies", 10);
    auto& first = testing_support::MakeObject("Kills").AddComponent<SpecialAbilityKillCounter>();
    ASSERT_EQ(SpecialAbilityKillCounter::Instance.Get(), &first);
    // Before any keys were given it goes on from the default key's count.
    first.AddAllyDinoKill();
    EXPECT_EQ(Committed("AllyDinosKilled"), 5);

    first.SetAllayAndEnemy("MyAllies", "MyPredators");
    EXPECT_EQ(first.GetAllyDinosKilled(), 10);
    EXPECT_EQ(first.GetPredatorDinosKilled(), 0);
    first.AddPredatorDinoKill();
    first.AddPredatorDinoKill();
    EXPECT_EQ(Committed("MyPredators"), 2);
    EXPECT_EQ(first.GetPredatorDinosKilled(), 2);

    // It lives on over scene loads; a later copy removes its own object.
    tw->LoadSceneNow(1);
    platform::GameObject& copyObject = testing_support::MakeObject("Kills2");
    const platform::Ref<platform::GameObject> copy(copyObject);
    copyObject.AddComponent<SpecialAbilityKillCounter>();
    tw.Frame();
    EXPECT_EQ(SpecialAbilityKillCounter::Instance.Get(), &first);
    EXPECT_FALSE(copy);

    first.ResetStats();
    EXPECT_EQ(Committed("MyAllies"), 0);
    EXPECT_EQ(Committed("MyPredators"), 0);
    EXPECT_EQ(Committed("AllyDinosKilled"), 5);
}

// ---------------------------------------------------------------- identifiers as settings

class AchievementSettingsTest : public CountersTest {
  protected:
    ~AchievementSettingsTest() override { AchievementSettings::Reset(); }
};

TEST_F(AchievementSettingsTest, DefaultsAreDistinctAndFoundByName) {
    AchievementSettings s = AchievementSettings::Current();
    std::set<std::string> values;
    for (const auto& f : AchievementSettings::Fields()) {
        ASSERT_EQ(s.Find(f.name), &(s.*f.member)) << f.name;
        EXPECT_EQ((s.*f.member).size(), 18u) << f.name;
        values.insert(s.*f.member);
    }
    EXPECT_EQ(values.size(), AchievementSettings::kFieldCount);
    EXPECT_EQ(AchievementSettings::Fields().front().name, "BabyFeast");
    EXPECT_EQ(AchievementSettings::Fields()[94].name, "AlphaEvolution");
    EXPECT_EQ(s.Find("NoSuchAchievement"), nullptr);
}

// What the settings give is what the tables built afterwards hold; an identifier shared between
// tables stays shared.
TEST_F(AchievementSettingsTest, TablesFollowTheSettings) {
    AchievementSettings s = AchievementSettings::Current();
    *s.Find("BabyFeast") = "CgkIcustomQ0000001";
    *s.Find("PrimeSurvivor") = "CgkIcustomQ0000002";
    *s.Find("leaderboardId") = "CgkIcustomR0000001";
    ASSERT_TRUE(AchievementSettings::Set(s));
    EXPECT_EQ(AchievementIds::BabyFeast, "CgkIcustomQ0000001");
    EXPECT_EQ(game::AchivementManger::leaderboardId, "CgkIcustomR0000001");
    Load(11);
    EXPECT_EQ(Tracker().PlayerAchivementKey, "CgkIcustomQ0000002");
    auto& clock = testing_support::MakeObject("Clock").AddComponent<game::SurvialTimer>();
    EXPECT_EQ(clock.PlayerAchivementKey, "CgkIcustomQ0000002");
    EXPECT_EQ(eat->PlayerAchivementPreyKeysArray[0], "CgkIcustomQ0000001");
    achievements->ShowLeaderBoard();
    EXPECT_EQ(GamesService::Get().requests().back().id, "CgkIcustomR0000001");
}

TEST_F(AchievementSettingsTest, EmptyIdentifierKeepsTheCurrentOne) {
    platform::LogCapture log;
    const std::string before = AchievementIds::ZapMaster;
    AchievementSettings s = AchievementSettings::Current();
    s.ZapMaster.clear();
    s.leaderboardId.clear();
    s.GemSmasher = "CgkIcustomQ0000003";
    EXPECT_FALSE(AchievementSettings::Set(s));
    EXPECT_EQ(AchievementIds::ZapMaster, before);
    EXPECT_FALSE(game::AchivementManger::leaderboardId.empty());
    EXPECT_EQ(AchievementIds::GemSmasher, "CgkIcustomQ0000003");
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning,
                             "Achievement settings: an empty identifier keeps the current one "
                             "(ZapMaster, leaderboardId)."));
}

}  // namespace
