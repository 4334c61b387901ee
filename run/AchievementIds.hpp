// The games service's achievement identifiers, one named constant each (service configuration).
#pragma once

#include <string>

#include "platform/core/World.hpp"

namespace game {

class AchievementIds : public platform::Component {
  public:
    static inline const std::string BabyFeast = "CgkIdgEAIQ00000001";
    static inline const std::string ZapMaster = "CgkIdgEAIQ00000002";
    static inline const std::string SurvivalSavvy = "CgkIdgEAIQ00000003";
    static inline const std::string PointPinnacle = "CgkIdgEAIQ00000004";
    static inline const std::string DinoDomination = "CgkIdgEAIQ00000005";
    static inline const std::string ArtifactAdventurer = "CgkIdgEAIQ00000006";
    static inline const std::string GoldGrabber1 = "CgkIdgEAIQ00000007";
    static inline const std::string BabyMax = "CgkIdgEAIQ00000008";
    static inline const std::string GemSmasher = "CgkIdgEAIQ00000009";
    static inline const std::string InfernoFeeder = "CgkIdgEAIQ00000010";
    static inline const std::string BurningSurvivor = "CgkIdgEAIQ00000011";
    static inline const std::string PyroExplorer = "CgkIdgEAIQ00000012";
    static inline const std::string FrostyRoamer = "CgkIdgEAIQ00000013";
    static inline const std::string GoldMaster = "CgkIdgEAIQ00000014";
    static inline const std::string MoltenConqueror = "CgkIdgEAIQ00000015";
    static inline const std::string MaxFrost = "CgkIdgEAIQ00000016";
    static inline const std::string GemBites = "CgkIdgEAIQ00000017";
    static inline const std::string RazorFeast = "CgkIdgEAIQ00000018";
    static inline const std::string ArcticSurvivor = "CgkIdgEAIQ00000019";
    static inline const std::string GlacialExplorer = "CgkIdgEAIQ00000020";
    static inline const std::string GoldChampion = "CgkIdgEAIQ00000021";
    static inline const std::string RazorPredator = "CgkIdgEAIQ00000022";
    static inline const std::string RazorAdventurer = "CgkIdgEAIQ00000023";
    static inline const std::string GemClaw = "CgkIdgEAIQ00000024";
    static inline const std::string RazorEvolution = "CgkIdgEAIQ00000025";
    static inline const std::string BlazeDevourer = "CgkIdgEAIQ00000026";
    static inline const std::string NimbleSurvivor = "CgkIdgEAIQ00000027";
    static inline const std::string BlazingAdventurer = "CgkIdgEAIQ00000028";
    static inline const std::string RapidWanderer = "CgkIdgEAIQ00000029";
    static inline const std::string GemBlaze = "CgkIdgEAIQ00000030";
    static inline const std::string BlazeEvolution = "CgkIdgEAIQ00000031";
    static inline const std::string SupersonicVictory = "CgkIdgEAIQ00000032";
    static inline const std::string MightyDevourer = "CgkIdgEAIQ00000033";
    static inline const std::string StalwartSurvivor = "CgkIdgEAIQ00000034";
    static inline const std::string RockboundExplorer = "CgkIdgEAIQ00000035";
    static inline const std::string SturdyTrekker = "CgkIdgEAIQ00000036";
    static inline const std::string MightyGold = "CgkIdgEAIQ00000037";
    static inline const std::string RockGuardian = "CgkIdgEAIQ00000038";
    static inline const std::string RoarConqueror = "CgkIdgEAIQ00000039";
    static inline const std::string MightyEvolution = "CgkIdgEAIQ00000040";
    static inline const std::string BlackDevourer = "CgkIdgEAIQ00000041";
    static inline const std::string SkyborneSurvivor = "CgkIdgEAIQ00000042";
    static inline const std::string AvianExplorer = "CgkIdgEAIQ00000043";
    static inline const std::string ShadowVoyager = "CgkIdgEAIQ00000044";
    static inline const std::string GuardianStrike = "CgkIdgEAIQ00000045";
    static inline const std::string ShadowStrike = "CgkIdgEAIQ00000046";
    static inline const std::string ShadowEvolution = "CgkIdgEAIQ00000047";
    static inline const std::string ElectroDevourer = "CgkIdgEAIQ00000048";
    static inline const std::string ElectroSurvivor = "CgkIdgEAIQ00000049";
    static inline const std::string CurrentExplorer = "CgkIdgEAIQ00000050";
    static inline const std::string ChargeTrekker = "CgkIdgEAIQ00000051";
    static inline const std::string GoldCircuit = "CgkIdgEAIQ00000052";
    static inline const std::string ElectroPredator = "CgkIdgEAIQ00000053";
    static inline const std::string ConquerorElectro = "CgkIdgEAIQ00000054";
    static inline const std::string ElectroEvolution = "CgkIdgEAIQ00000055";
    static inline const std::string AquaticDevourer = "CgkIdgEAIQ00000056";
    static inline const std::string VortexSurvivor = "CgkIdgEAIQ00000057";
    static inline const std::string VortexExplorer = "CgkIdgEAIQ00000058";
    static inline const std::string VortexTrekker = "CgkIdgEAIQ00000059";
    static inline const std::string GoldVortex = "CgkIdgEAIQ00000060";
    static inline const std::string GuardianJaws = "CgkIdgEAIQ00000061";
    static inline const std::string ResilientVictory = "CgkIdgEAIQ00000062";
    static inline const std::string VortexEvolution = "CgkIdgEAIQ00000063";
    static inline const std::string ToxicDevourer = "CgkIdgEAIQ00000064";
    static inline const std::string SurvivorOfVenom = "CgkIdgEAIQ00000065";
    static inline const std::string ToxicTracker = "CgkIdgEAIQ00000066";
    static inline const std::string LethalHiker = "CgkIdgEAIQ00000067";
    static inline const std::string VenomousGold = "CgkIdgEAIQ00000068";
    static inline const std::string PoisonedVictory = "CgkIdgEAIQ00000069";
    static inline const std::string SerpentsFeast = "CgkIdgEAIQ00000070";
    static inline const std::string ToxicEvolution = "CgkIdgEAIQ00000071";
    static inline const std::string InfernoDevourer = "CgkIdgEAIQ00000072";
    static inline const std::string PyroSurvivor = "CgkIdgEAIQ00000073";
    static inline const std::string FlameBorneExplorer = "CgkIdgEAIQ00000074";
    static inline const std::string FireswornVoyager = "CgkIdgEAIQ00000075";
    static inline const std::string BlazingGold = "CgkIdgEAIQ00000076";
    static inline const std::string InfernoHunter = "CgkIdgEAIQ00000077";
    static inline const std::string FlameGuardian = "CgkIdgEAIQ00000078";
    static inline const std::string InfernalEvolution = "CgkIdgEAIQ00000079";
    static inline const std::string SolarDevourer = "CgkIdgEAIQ00000080";
    static inline const std::string RadiantSurvivor = "CgkIdgEAIQ00000081";
    static inline const std::string StarlitExplorer = "CgkIdgEAIQ00000082";
    static inline const std::string SolarTrekker = "CgkIdgEAIQ00000083";
    static inline const std::string StarfireGold = "CgkIdgEAIQ00000084";
    static inline const std::string StellarPredator = "CgkIdgEAIQ00000085";
    static inline const std::string LuminousConqueror = "CgkIdgEAIQ00000086";
    static inline const std::string FlareEvolution = "CgkIdgEAIQ00000087";
    static inline const std::string AlphaDevourer = "CgkIdgEAIQ00000088";
    static inline const std::string PrimeSurvivor = "CgkIdgEAIQ00000089";
    static inline const std::string WildlandExplorer = "CgkIdgEAIQ00000090";
    static inline const std::string ApexTrekker = "CgkIdgEAIQ00000091";
    static inline const std::string RexGold = "CgkIdgEAIQ00000092";
    static inline const std::string ApexPredator = "CgkIdgEAIQ00000093";
    static inline const std::string DominionConqueror = "CgkIdgEAIQ00000094";
    static inline const std::string AlphaEvolution = "CgkIdgEAIQ00000095";
};

}  // namespace game
