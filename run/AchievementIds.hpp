// The games service's achievement identifiers, one named constant each. Their values are the
// service's configuration (AchievementSettings) and follow it.
#pragma once

#include <string>

#include "platform/core/World.hpp"
#include "run/AchievementSettings.hpp"

namespace game {

// Callers write AchievementIds::BabyFeast without needing a component object, since every data
// member is static and the class adds no per-object state. Each name is a read-only reference,
// bound once during static initialization to the string of the same name in whatever Current()
// yields at that moment; later uses go straight to that string and do not call Current() again.
// Current() therefore has to work before main has set anything up, and an exception leaving it at
// that point would end the program.
class AchievementIds : public platform::Component {
  public:
    // The inline keyword lets many source files include this header and still share one reference,
    // whose initializer runs once per program rather than once per including file. Without it, a
    // static reference that is not constexpr could not be initialized inside the class.
    static inline const std::string& BabyFeast = AchievementSettings::Current().BabyFeast;
    static inline const std::string& ZapMaster = AchievementSettings::Current().ZapMaster;
    // A reference cannot be bound a second time. If the string behind it is assigned in place,
    // readers of this name see the new text; if Current() were to yield a different object later,
    // this name would still read the first one.
    static inline const std::string& SurvivalSavvy = AchievementSettings::Current().SurvivalSavvy;
    static inline const std::string& PointPinnacle = AchievementSettings::Current().PointPinnacle;
    static inline const std::string& DinoDomination = AchievementSettings::Current().DinoDomination;
    // If Current() returns a reference, the object behind it must stay alive and at the same
    // address for as long as code reads these names, static destructors included.
    static inline const std::string& ArtifactAdventurer =
        AchievementSettings::Current().ArtifactAdventurer;
    static inline const std::string& GoldGrabber1 = AchievementSettings::Current().GoldGrabber1;
    static inline const std::string& BabyMax = AchievementSettings::Current().BabyMax;
    static inline const std::string& GemSmasher = AchievementSettings::Current().GemSmasher;
    // Four similar names are separate entries: InfernoFeeder here, InfernoDevourer and
    // InfernoHunter further down, and InfernalEvolution with its own spelling. Swapping two string
    // fields on the right-hand side would still compile, and callers would then get the other
    // achievement's identifier.
    static inline const std::string& InfernoFeeder = AchievementSettings::Current().InfernoFeeder;
    static inline const std::string& BurningSurvivor =
        AchievementSettings::Current().BurningSurvivor;
    static inline const std::string& PyroExplorer = AchievementSettings::Current().PyroExplorer;
    static inline const std::string& FrostyRoamer = AchievementSettings::Current().FrostyRoamer;
    static inline const std::string& GoldMaster = AchievementSettings::Current().GoldMaster;
    static inline const std::string& MoltenConqueror =
        AchievementSettings::Current().MoltenConqueror;
    static inline const std::string& MaxFrost = AchievementSettings::Current().MaxFrost;
    static inline const std::string& GemBites = AchievementSettings::Current().GemBites;
    static inline const std::string& RazorFeast = AchievementSettings::Current().RazorFeast;
    static inline const std::string& ArcticSurvivor = AchievementSettings::Current().ArcticSurvivor;
    static inline const std::string& GlacialExplorer =
        AchievementSettings::Current().GlacialExplorer;
    // The const stops callers from altering the configuration through this name. Code that needs
    // to edit the text must take its own std::string copy, which no longer follows the settings.
    static inline const std::string& GoldChampion = AchievementSettings::Current().GoldChampion;
    static inline const std::string& RazorPredator = AchievementSettings::Current().RazorPredator;
    static inline const std::string& RazorAdventurer =
        AchievementSettings::Current().RazorAdventurer;
    static inline const std::string& GemClaw = AchievementSettings::Current().GemClaw;
    static inline const std::string& RazorEvolution = AchievementSettings::Current().RazorEvolution;
    static inline const std::string& BlazeDevourer = AchievementSettings::Current().BlazeDevourer;
    static inline const std::string& NimbleSurvivor = AchievementSettings::Current().NimbleSurvivor;
    static inline const std::string& BlazingAdventurer =
        AchievementSettings::Current().BlazingAdventurer;
    static inline const std::string& RapidWanderer = AchievementSettings::Current().RapidWanderer;
    static inline const std::string& GemBlaze = AchievementSettings::Current().GemBlaze;
    static inline const std::string& BlazeEvolution = AchievementSettings::Current().BlazeEvolution;
    static inline const std::string& SupersonicVictory =
        AchievementSettings::Current().SupersonicVictory;
    static inline const std::string& MightyDevourer = AchievementSettings::Current().MightyDevourer;
    static inline const std::string& StalwartSurvivor =
        AchievementSettings::Current().StalwartSurvivor;
    static inline const std::string& RockboundExplorer =
        AchievementSettings::Current().RockboundExplorer;
    static inline const std::string& SturdyTrekker = AchievementSettings::Current().SturdyTrekker;
    static inline const std::string& MightyGold = AchievementSettings::Current().MightyGold;
    static inline const std::string& RockGuardian = AchievementSettings::Current().RockGuardian;
    static inline const std::string& RoarConqueror = AchievementSettings::Current().RoarConqueror;
    // Members are bound in the order they are written, so this one follows those above it. An
    // ordinary static object in a source file that includes this header before defining it is
    // initialized later still and may read these names; a static object in a file without the
    // include has no such guarantee.
    static inline const std::string& MightyEvolution =
        AchievementSettings::Current().MightyEvolution;
    static inline const std::string& BlackDevourer = AchievementSettings::Current().BlackDevourer;
    static inline const std::string& SkyborneSurvivor =
        AchievementSettings::Current().SkyborneSurvivor;
    static inline const std::string& AvianExplorer = AchievementSettings::Current().AvianExplorer;
    static inline const std::string& ShadowVoyager = AchievementSettings::Current().ShadowVoyager;
    static inline const std::string& GuardianStrike = AchievementSettings::Current().GuardianStrike;
    static inline const std::string& ShadowStrike = AchievementSettings::Current().ShadowStrike;
    static inline const std::string& ShadowEvolution =
        AchievementSettings::Current().ShadowEvolution;
    static inline const std::string& ElectroDevourer =
        AchievementSettings::Current().ElectroDevourer;
    static inline const std::string& ElectroSurvivor =
        AchievementSettings::Current().ElectroSurvivor;
    static inline const std::string& CurrentExplorer =
        AchievementSettings::Current().CurrentExplorer;
    static inline const std::string& ChargeTrekker = AchievementSettings::Current().ChargeTrekker;
    static inline const std::string& GoldCircuit = AchievementSettings::Current().GoldCircuit;
    static inline const std::string& ElectroPredator =
        AchievementSettings::Current().ElectroPredator;
    // The word order is reversed compared with ElectroDevourer, ElectroSurvivor, ElectroPredator
    // and ElectroEvolution. The right-hand side must match the settings field letter for letter,
    // while the left-hand name is what callers spell, so a rename has to cover both and their
    // users.
    static inline const std::string& ConquerorElectro =
        AchievementSettings::Current().ConquerorElectro;
    static inline const std::string& ElectroEvolution =
        AchievementSettings::Current().ElectroEvolution;
    static inline const std::string& AquaticDevourer =
        AchievementSettings::Current().AquaticDevourer;
    static inline const std::string& VortexSurvivor = AchievementSettings::Current().VortexSurvivor;
    static inline const std::string& VortexExplorer = AchievementSettings::Current().VortexExplorer;
    static inline const std::string& VortexTrekker = AchievementSettings::Current().VortexTrekker;
    static inline const std::string& GoldVortex = AchievementSettings::Current().GoldVortex;
    static inline const std::string& GuardianJaws = AchievementSettings::Current().GuardianJaws;
    static inline const std::string& ResilientVictory =
        AchievementSettings::Current().ResilientVictory;
    static inline const std::string& VortexEvolution =
        AchievementSettings::Current().VortexEvolution;
    static inline const std::string& ToxicDevourer = AchievementSettings::Current().ToxicDevourer;
    // Following the settings relies on the field being a std::string. Were it a const char*, the
    // reference would bind to a converted temporary that lives as long as the reference does, and
    // it would keep the text from start-up whatever the field held afterwards.
    static inline const std::string& SurvivorOfVenom =
        AchievementSettings::Current().SurvivorOfVenom;
    // Spelled Tracker, unlike the Trekker of SturdyTrekker, ChargeTrekker, VortexTrekker,
    // SolarTrekker and ApexTrekker.
    static inline const std::string& ToxicTracker = AchievementSettings::Current().ToxicTracker;
    static inline const std::string& LethalHiker = AchievementSettings::Current().LethalHiker;
    static inline const std::string& VenomousGold = AchievementSettings::Current().VenomousGold;
    static inline const std::string& PoisonedVictory =
        AchievementSettings::Current().PoisonedVictory;
    static inline const std::string& SerpentsFeast = AchievementSettings::Current().SerpentsFeast;
    static inline const std::string& ToxicEvolution = AchievementSettings::Current().ToxicEvolution;
    static inline const std::string& InfernoDevourer =
        AchievementSettings::Current().InfernoDevourer;
    static inline const std::string& PyroSurvivor = AchievementSettings::Current().PyroSurvivor;
    // The B is a capital here, unlike the one in SkyborneSurvivor.
    static inline const std::string& FlameBorneExplorer =
        AchievementSettings::Current().FlameBorneExplorer;
    static inline const std::string& FireswornVoyager =
        AchievementSettings::Current().FireswornVoyager;
    static inline const std::string& BlazingGold = AchievementSettings::Current().BlazingGold;
    static inline const std::string& InfernoHunter = AchievementSettings::Current().InfernoHunter;
    static inline const std::string& FlameGuardian = AchievementSettings::Current().FlameGuardian;
    static inline const std::string& InfernalEvolution =
        AchievementSettings::Current().InfernalEvolution;
    static inline const std::string& SolarDevourer = AchievementSettings::Current().SolarDevourer;
    static inline const std::string& RadiantSurvivor =
        AchievementSettings::Current().RadiantSurvivor;
    static inline const std::string& StarlitExplorer =
        AchievementSettings::Current().StarlitExplorer;
    static inline const std::string& SolarTrekker = AchievementSettings::Current().SolarTrekker;
    static inline const std::string& StarfireGold = AchievementSettings::Current().StarfireGold;
    static inline const std::string& StellarPredator =
        AchievementSettings::Current().StellarPredator;
    static inline const std::string& LuminousConqueror =
        AchievementSettings::Current().LuminousConqueror;
    static inline const std::string& FlareEvolution = AchievementSettings::Current().FlareEvolution;
    static inline const std::string& AlphaDevourer = AchievementSettings::Current().AlphaDevourer;
    static inline const std::string& PrimeSurvivor = AchievementSettings::Current().PrimeSurvivor;
    static inline const std::string& WildlandExplorer =
        AchievementSettings::Current().WildlandExplorer;
    static inline const std::string& ApexTrekker = AchievementSettings::Current().ApexTrekker;
    static inline const std::string& RexGold = AchievementSettings::Current().RexGold;
    static inline const std::string& ApexPredator = AchievementSettings::Current().ApexPredator;
    static inline const std::string& DominionConqueror =
        AchievementSettings::Current().DominionConqueror;
    // A new identifier needs its field in AchievementSettings first and then a line of this form.
    // Because the initializer names the field directly, a missing or misspelled field stops the
    // build instead of surfacing as a failed lookup at run time. The text itself is passed on
    // unchecked.
    static inline const std::string& AlphaEvolution = AchievementSettings::Current().AlphaEvolution;
};

}  // namespace game
