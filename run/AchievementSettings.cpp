/*
 * Holds one program-wide set of identifiers and lets them be looked up by name or replaced
 * together. The table built in Fields pairs each name with a pointer to its member, and both Find
 * and Set walk that table instead of naming members themselves. A new identifier therefore needs a
 * member, a row and a larger kFieldCount. Set writes into the object that Current hands out, so
 * code holding a reference to one of its strings sees the new value. Nothing here locks, so a Set
 * must not run while another thread reads.
 */
#include "run/AchievementSettings.hpp"

#include "platform/core/Log.hpp"

namespace game {

// The table is built on the first call and shared by every later one. It holds member pointers,
// not addresses of strings, so the same rows serve any AchievementSettings object: the one in
// force, a copy being edited or a temporary of defaults.
const std::array<AchievementSettings::Field, AchievementSettings::kFieldCount>&
AchievementSettings::Fields() {
    using S = AchievementSettings;
    // The row count must equal kFieldCount. A row too many does not compile, but a missing one
    // does: the array's last element would then have an empty name and a null member pointer,
    // which Set would follow on its way through the table. The names are views of string literals,
    // so they stay valid for the whole run.
    static const std::array<Field, kFieldCount> fields{{
        {"BabyFeast", &S::BabyFeast},
        {"ZapMaster", &S::ZapMaster},
        {"SurvivalSavvy", &S::SurvivalSavvy},
        {"PointPinnacle", &S::PointPinnacle},
        {"DinoDomination", &S::DinoDomination},
        {"ArtifactAdventurer", &S::ArtifactAdventurer},
        {"GoldGrabber1", &S::GoldGrabber1},
        {"BabyMax", &S::BabyMax},
        {"GemSmasher", &S::GemSmasher},
        {"InfernoFeeder", &S::InfernoFeeder},
        {"BurningSurvivor", &S::BurningSurvivor},
        {"PyroExplorer", &S::PyroExplorer},
        {"FrostyRoamer", &S::FrostyRoamer},
        {"GoldMaster", &S::GoldMaster},
        {"MoltenConqueror", &S::MoltenConqueror},
        {"MaxFrost", &S::MaxFrost},
        {"GemBites", &S::GemBites},
        {"RazorFeast", &S::RazorFeast},
        {"ArcticSurvivor", &S::ArcticSurvivor},
        {"GlacialExplorer", &S::GlacialExplorer},
        {"GoldChampion", &S::GoldChampion},
        {"RazorPredator", &S::RazorPredator},
        {"RazorAdventurer", &S::RazorAdventurer},
        {"GemClaw", &S::GemClaw},
        {"RazorEvolution", &S::RazorEvolution},
        {"BlazeDevourer", &S::BlazeDevourer},
        {"NimbleSurvivor", &S::NimbleSurvivor},
        {"BlazingAdventurer", &S::BlazingAdventurer},
        {"RapidWanderer", &S::RapidWanderer},
        {"GemBlaze", &S::GemBlaze},
        {"BlazeEvolution", &S::BlazeEvolution},
        {"SupersonicVictory", &S::SupersonicVictory},
        {"MightyDevourer", &S::MightyDevourer},
        {"StalwartSurvivor", &S::StalwartSurvivor},
        {"RockboundExplorer", &S::RockboundExplorer},
        {"SturdyTrekker", &S::SturdyTrekker},
        {"MightyGold", &S::MightyGold},
        {"RockGuardian", &S::RockGuardian},
        {"RoarConqueror", &S::RoarConqueror},
        {"MightyEvolution", &S::MightyEvolution},
        {"BlackDevourer", &S::BlackDevourer},
        {"SkyborneSurvivor", &S::SkyborneSurvivor},
        {"AvianExplorer", &S::AvianExplorer},
        {"ShadowVoyager", &S::ShadowVoyager},
        {"GuardianStrike", &S::GuardianStrike},
        {"ShadowStrike", &S::ShadowStrike},
        {"ShadowEvolution", &S::ShadowEvolution},
        {"ElectroDevourer", &S::ElectroDevourer},
        {"ElectroSurvivor", &S::ElectroSurvivor},
        {"CurrentExplorer", &S::CurrentExplorer},
        {"ChargeTrekker", &S::ChargeTrekker},
        {"GoldCircuit", &S::GoldCircuit},
        {"ElectroPredator", &S::ElectroPredator},
        {"ConquerorElectro", &S::ConquerorElectro},
        {"ElectroEvolution", &S::ElectroEvolution},
        {"AquaticDevourer", &S::AquaticDevourer},
        {"VortexSurvivor", &S::VortexSurvivor},
        {"VortexExplorer", &S::VortexExplorer},
        {"VortexTrekker", &S::VortexTrekker},
        {"GoldVortex", &S::GoldVortex},
        {"GuardianJaws", &S::GuardianJaws},
        {"ResilientVictory", &S::ResilientVictory},
        {"VortexEvolution", &S::VortexEvolution},
        {"ToxicDevourer", &S::ToxicDevourer},
        {"SurvivorOfVenom", &S::SurvivorOfVenom},
        {"ToxicTracker", &S::ToxicTracker},
        {"LethalHiker", &S::LethalHiker},
        {"VenomousGold", &S::VenomousGold},
        {"PoisonedVictory", &S::PoisonedVictory},
        {"SerpentsFeast", &S::SerpentsFeast},
        {"ToxicEvolution", &S::ToxicEvolution},
        {"InfernoDevourer", &S::InfernoDevourer},
        {"PyroSurvivor", &S::PyroSurvivor},
        {"FlameBorneExplorer", &S::FlameBorneExplorer},
        {"FireswornVoyager", &S::FireswornVoyager},
        {"BlazingGold", &S::BlazingGold},
        {"InfernoHunter", &S::InfernoHunter},
        {"FlameGuardian", &S::FlameGuardian},
        {"InfernalEvolution", &S::InfernalEvolution},
        {"SolarDevourer", &S::SolarDevourer},
        {"RadiantSurvivor", &S::RadiantSurvivor},
        {"StarlitExplorer", &S::StarlitExplorer},
        {"SolarTrekker", &S::SolarTrekker},
        {"StarfireGold", &S::StarfireGold},
        {"StellarPredator", &S::StellarPredator},
        {"LuminousConqueror", &S::LuminousConqueror},
        {"FlareEvolution", &S::FlareEvolution},
        {"AlphaDevourer", &S::AlphaDevourer},
        {"PrimeSurvivor", &S::PrimeSurvivor},
        {"WildlandExplorer", &S::WildlandExplorer},
        {"ApexTrekker", &S::ApexTrekker},
        {"RexGold", &S::RexGold},
        {"ApexPredator", &S::ApexPredator},
        {"DominionConqueror", &S::DominionConqueror},
        {"AlphaEvolution", &S::AlphaEvolution},
        {"leaderboardId", &S::leaderboardId},
    }};
    return fields;
}

// The result points into this object and lives only as long as it does. Current returns a const
// reference, so an override is made on a copy: change the copy through Find, then pass it to Set.
std::string* AchievementSettings::Find(std::string_view name) {
    // A linear scan with an exact, case-sensitive match: "GoldGrabber1" is found at the seventh
    // row, while "goldgrabber1" runs through all 96 and gives nullptr.
    for (const Field& f : Fields())
        if (f.name == name) return &(this->*f.member);
    return nullptr;
}

namespace {
// A static inside a function is built on first use, whichever source file asks first.
// AchivementManger binds its leaderboardId reference during static initialisation, when a plain
// global here might not have been constructed yet.
AchievementSettings& Stored() {
    static AchievementSettings settings;
    return settings;
}
}  // namespace

const AchievementSettings& AchievementSettings::Current() {
    return Stored();
}

// Works field by field, so one call can be applied in part: with a single empty identifier among
// the 96, the other 95 are stored and the result is still false. Reset goes through here with
// default values, none of them empty, so it replaces everything.
bool AchievementSettings::Set(const AchievementSettings& settings) {
    AchievementSettings& current = Stored();
    std::string kept;
    for (const Field& f : Fields()) {
        const std::string& value = settings.*f.member;
        if (value.empty()) {
            // The separator goes in before the name and only when a name is already there, so two
            // empty fields read "BabyFeast, GemClaw" with no comma at either end.
            kept += kept.empty() ? "" : ", ";
            kept += f.name;
            continue;
        }
        // Assigning to the existing string keeps its address, which references held elsewhere rely
        // on. Its characters may move, so a view or character pointer into the old value must not
        // be kept across a Set.
        current.*f.member = value;
    }
    if (!kept.empty())
        platform::Log::Warning("Achievement settings: an empty identifier keeps the current one (" +
                               kept + ").");
    return kept.empty();
}

}  // namespace game
