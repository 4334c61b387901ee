// The games service's identifiers: the 95 achievements and the leaderboard. They are service
// configuration: these are the defaults, and the app may override any of them from the user's
// settings file before a scene is built.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace game {

struct AchievementSettings {
    // Each an opaque identifier the games service issued (18 characters); also the key of the
    // achievement's reported mark. Two names given one value share one achievement and one mark.
    std::string BabyFeast{"CgkIdgEAIQ00000001"};
    std::string ZapMaster{"CgkIdgEAIQ00000002"};
    std::string SurvivalSavvy{"CgkIdgEAIQ00000003"};
    std::string PointPinnacle{"CgkIdgEAIQ00000004"};
    std::string DinoDomination{"CgkIdgEAIQ00000005"};
    std::string ArtifactAdventurer{"CgkIdgEAIQ00000006"};
    std::string GoldGrabber1{"CgkIdgEAIQ00000007"};
    std::string BabyMax{"CgkIdgEAIQ00000008"};
    std::string GemSmasher{"CgkIdgEAIQ00000009"};
    std::string InfernoFeeder{"CgkIdgEAIQ00000010"};
    std::string BurningSurvivor{"CgkIdgEAIQ00000011"};
    std::string PyroExplorer{"CgkIdgEAIQ00000012"};
    std::string FrostyRoamer{"CgkIdgEAIQ00000013"};
    std::string GoldMaster{"CgkIdgEAIQ00000014"};
    std::string MoltenConqueror{"CgkIdgEAIQ00000015"};
    std::string MaxFrost{"CgkIdgEAIQ00000016"};
    std::string GemBites{"CgkIdgEAIQ00000017"};
    std::string RazorFeast{"CgkIdgEAIQ00000018"};
    std::string ArcticSurvivor{"CgkIdgEAIQ00000019"};
    std::string GlacialExplorer{"CgkIdgEAIQ00000020"};
    std::string GoldChampion{"CgkIdgEAIQ00000021"};
    std::string RazorPredator{"CgkIdgEAIQ00000022"};
    std::string RazorAdventurer{"CgkIdgEAIQ00000023"};
    std::string GemClaw{"CgkIdgEAIQ00000024"};
    std::string RazorEvolution{"CgkIdgEAIQ00000025"};
    std::string BlazeDevourer{"CgkIdgEAIQ00000026"};
    std::string NimbleSurvivor{"CgkIdgEAIQ00000027"};
    std::string BlazingAdventurer{"CgkIdgEAIQ00000028"};
    std::string RapidWanderer{"CgkIdgEAIQ00000029"};
    std::string GemBlaze{"CgkIdgEAIQ00000030"};
    std::string BlazeEvolution{"CgkIdgEAIQ00000031"};
    std::string SupersonicVictory{"CgkIdgEAIQ00000032"};
    std::string MightyDevourer{"CgkIdgEAIQ00000033"};
    std::string StalwartSurvivor{"CgkIdgEAIQ00000034"};
    std::string RockboundExplorer{"CgkIdgEAIQ00000035"};
    std::string SturdyTrekker{"CgkIdgEAIQ00000036"};
    std::string MightyGold{"CgkIdgEAIQ00000037"};
    std::string RockGuardian{"CgkIdgEAIQ00000038"};
    std::string RoarConqueror{"CgkIdgEAIQ00000039"};
    std::string MightyEvolution{"CgkIdgEAIQ00000040"};
    std::string BlackDevourer{"CgkIdgEAIQ00000041"};
    std::string SkyborneSurvivor{"CgkIdgEAIQ00000042"};
    std::string AvianExplorer{"CgkIdgEAIQ00000043"};
    std::string ShadowVoyager{"CgkIdgEAIQ00000044"};
    std::string GuardianStrike{"CgkIdgEAIQ00000045"};
    std::string ShadowStrike{"CgkIdgEAIQ00000046"};
    std::string ShadowEvolution{"CgkIdgEAIQ00000047"};
    std::string ElectroDevourer{"CgkIdgEAIQ00000048"};
    std::string ElectroSurvivor{"CgkIdgEAIQ00000049"};
    std::string CurrentExplorer{"CgkIdgEAIQ00000050"};
    std::string ChargeTrekker{"CgkIdgEAIQ00000051"};
    std::string GoldCircuit{"CgkIdgEAIQ00000052"};
    std::string ElectroPredator{"CgkIdgEAIQ00000053"};
    std::string ConquerorElectro{"CgkIdgEAIQ00000054"};
    std::string ElectroEvolution{"CgkIdgEAIQ00000055"};
    std::string AquaticDevourer{"CgkIdgEAIQ00000056"};
    std::string VortexSurvivor{"CgkIdgEAIQ00000057"};
    std::string VortexExplorer{"CgkIdgEAIQ00000058"};
    std::string VortexTrekker{"CgkIdgEAIQ00000059"};
    std::string GoldVortex{"CgkIdgEAIQ00000060"};
    std::string GuardianJaws{"CgkIdgEAIQ00000061"};
    std::string ResilientVictory{"CgkIdgEAIQ00000062"};
    std::string VortexEvolution{"CgkIdgEAIQ00000063"};
    std::string ToxicDevourer{"CgkIdgEAIQ00000064"};
    std::string SurvivorOfVenom{"CgkIdgEAIQ00000065"};
    std::string ToxicTracker{"CgkIdgEAIQ00000066"};
    std::string LethalHiker{"CgkIdgEAIQ00000067"};
    std::string VenomousGold{"CgkIdgEAIQ00000068"};
    std::string PoisonedVictory{"CgkIdgEAIQ00000069"};
    std::string SerpentsFeast{"CgkIdgEAIQ00000070"};
    std::string ToxicEvolution{"CgkIdgEAIQ00000071"};
    std::string InfernoDevourer{"CgkIdgEAIQ00000072"};
    std::string PyroSurvivor{"CgkIdgEAIQ00000073"};
    std::string FlameBorneExplorer{"CgkIdgEAIQ00000074"};
    std::string FireswornVoyager{"CgkIdgEAIQ00000075"};
    std::string BlazingGold{"CgkIdgEAIQ00000076"};
    std::string InfernoHunter{"CgkIdgEAIQ00000077"};
    std::string FlameGuardian{"CgkIdgEAIQ00000078"};
    std::string InfernalEvolution{"CgkIdgEAIQ00000079"};
    std::string SolarDevourer{"CgkIdgEAIQ00000080"};
    std::string RadiantSurvivor{"CgkIdgEAIQ00000081"};
    std::string StarlitExplorer{"CgkIdgEAIQ00000082"};
    std::string SolarTrekker{"CgkIdgEAIQ00000083"};
    std::string StarfireGold{"CgkIdgEAIQ00000084"};
    std::string StellarPredator{"CgkIdgEAIQ00000085"};
    std::string LuminousConqueror{"CgkIdgEAIQ00000086"};
    std::string FlareEvolution{"CgkIdgEAIQ00000087"};
    std::string AlphaDevourer{"CgkIdgEAIQ00000088"};
    std::string PrimeSurvivor{"CgkIdgEAIQ00000089"};
    std::string WildlandExplorer{"CgkIdgEAIQ00000090"};
    std::string ApexTrekker{"CgkIdgEAIQ00000091"};
    std::string RexGold{"CgkIdgEAIQ00000092"};
    std::string ApexPredator{"CgkIdgEAIQ00000093"};
    std::string DominionConqueror{"CgkIdgEAIQ00000094"};
    std::string AlphaEvolution{"CgkIdgEAIQ00000095"};
    // The single leaderboard of the best score.
    std::string leaderboardId{"CgkIdgEAIR00000001"};

    struct Field {
        std::string_view name;
        std::string AchievementSettings::*member;
    };
    static constexpr size_t kFieldCount = 96;
    // Every identifier by name, in declaration order; the leaderboard's is last.
    static const std::array<Field, kFieldCount>& Fields();
    // The identifier of that name, or nullptr for a name that is none of them.
    std::string* Find(std::string_view name);

    // The settings in force; always the same object, so references to its fields stay valid.
    static const AchievementSettings& Current();
    // Takes every identifier of settings; an empty one keeps its current value (one warning
    // naming them). False when any was kept.
    static bool Set(const AchievementSettings& settings);
    static void Reset() { Set(AchievementSettings{}); }
};

}  // namespace game
