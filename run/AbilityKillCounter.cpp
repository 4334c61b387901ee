#include "run/AbilityKillCounter.hpp"

#include <utility>

#include "platform/math/Scalar.hpp"
#include "platform/storage/Prefs.hpp"

namespace game {

using platform::Prefs;

void SpecialAbilityKillCounter::OnCreate() {
    // A second copy would hold its own totals and overwrite the stored ones, so its game object is
    // destroyed and Instance stays with the first.
    if (Instance && Instance.Get() != this) {
        platform::Destroy(gameObject());
        return;
    }
    Instance = *this;
    platform::DontDestroyOnLoad(gameObject());
}

void SpecialAbilityKillCounter::SetAllayAndEnemy(std::string Allykey, std::string enemykey) {
    AllyDinosKilledKey = std::move(Allykey);
    PredatorDinosKilledKey = std::move(enemykey);
    allyDinosKilled = Prefs::GetInt(AllyDinosKilledKey, 0);
    predatorDinosKilled = Prefs::GetInt(PredatorDinosKilledKey, 0);
    loaded_ = true;
}

void SpecialAbilityKillCounter::LoadOnce() {
    // Counting before any keys were given goes on from what the default keys hold, rather than
    // overwriting it from 0.
    if (!loaded_) SetAllayAndEnemy(AllyDinosKilledKey, PredatorDinosKilledKey);
}

void SpecialAbilityKillCounter::AddAllyDinoKill() {
    LoadOnce();
    allyDinosKilled = platform::SaturatingIncrement(allyDinosKilled);
    Prefs::SetInt(AllyDinosKilledKey, allyDinosKilled);
    Prefs::Save();
}

void SpecialAbilityKillCounter::AddPredatorDinoKill() {
    LoadOnce();
    predatorDinosKilled = platform::SaturatingIncrement(predatorDinosKilled);
    Prefs::SetInt(PredatorDinosKilledKey, predatorDinosKilled);
    Prefs::Save();
}

void SpecialAbilityKillCounter::ResetStats() {
    loaded_ = true;
    allyDinosKilled = 0;
    predatorDinosKilled = 0;
    Prefs::SetInt(AllyDinosKilledKey, 0);
    Prefs::SetInt(PredatorDinosKilledKey, 0);
    Prefs::Save();
}

}  // namespace game
