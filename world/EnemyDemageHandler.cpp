#include "world/EnemyDemageHandler.hpp"

#include <string>

#include "AdsManager/AdsManager.hpp"
#include "platform/ai/AnimalAI.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Random.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/render/SkinnedMeshRenderer.hpp"
#include "platform/storage/Prefs.hpp"
#include "player/HungerManger.hpp"
#include "run/AchievementIds.hpp"
#include "run/AchivementManger.hpp"
#include "run/EatCounter.hpp"
#include "run/LevelStatics.hpp"
#include "run/ResultManager.hpp"
#include "run/UIManager.hpp"
#include "state/HashedStorageKey.hpp"
#include "state/PlayerManager.hpp"
#include "state/StringKeys.hpp"
#include "world/DinoSpawner.hpp"
#include "world/EnemyParticleManager.hpp"
#include "world/ParticleManager.hpp"
#include "world/RandomCoinGenerator.hpp"

namespace game {

using platform::Log;

namespace {

int32_t SelectedDinosaur() {
    const PlayerManager* players = PlayerManager::instance.Get();
    // Without a player manager the first dinosaur, index 0, counts as selected.
    return players ? players->playerLevel : 0;
}

void Missing(const platform::GameObject& o, const char* manager, const char* step) {
    Log::Warning("EnemyDemageHandler on " + o.name() + ": the scene has no " + manager + "; " +
                 step + " is skipped.");
}

// The rotation a template gives its root, read from a copy built switched off (so nothing of it
// comes to life) and dropped at the end of the frame.
glm::quat TemplateRotation(const platform::Template& t) {
    platform::GameObject& holder = platform::World::Current().CreateObject("TemplatePose");
    holder.SetActive(false);
    const platform::Ref<platform::GameObject> copy = platform::Instantiate(t, &holder.transform());
    const glm::quat turn = copy ? copy->transform().localRotation() : glm::quat(1.f, 0.f, 0.f, 0.f);
    platform::Destroy(holder);
    return turn;
}

}  // namespace

std::string EnemyDemageHandler::GemAchievementId(int32_t dinosaurIndex) {
    switch (dinosaurIndex) {
        case 0:
            return AchievementIds::GemSmasher;
        case 1:
            return AchievementIds::GemBites;
        case 2:
            return AchievementIds::GemClaw;
        case 3:
            return AchievementIds::GemBlaze;
        default:
            // An empty id means no achievement; PayGem then stops after crediting the gem.
            return {};
    }
}

void EnemyDemageHandler::Messages(platform::MessageTable& t) {
    t.Add("TakeDamage", &EnemyDemageHandler::TakeDamage);
    t.Add("Show_AddIn", &EnemyDemageHandler::Show_AddIn);
    t.Add("showadd", &EnemyDemageHandler::showadd);
    t.Add("InitEffect", &EnemyDemageHandler::InitEffect);
    t.Add("NotMission", &EnemyDemageHandler::NotMission);
    t.Add("Baractive", &EnemyDemageHandler::Baractive);
    t.Add("BarDeactive", &EnemyDemageHandler::BarDeactive);
}

void EnemyDemageHandler::OnCreate() {
    platform::GameObject& o = gameObject();
    // The starting life is kept because Life shrinks with each hit and the fight bar needs both
    // numbers.
    lifetotal = Life;
    selfAI = o.GetComponent<platform::AnimalAI>();
    if (!selfAI) selfAI = o.GetComponentInChildren<platform::AnimalAI>(true);
    if (selfAI) selfAI->currentHealth = static_cast<float>(Life);

    box_ = o.GetComponent<platform::BoxCollider>();
    capsule_ = o.GetComponent<platform::CapsuleCollider>();
    skin_ = o.GetComponentInChildren<platform::SkinnedMeshRenderer>(true);

    // A template short of a piece says so once here; the steps that need it are then skipped.
    std::string missing;
    auto note = [&missing](bool present, const char* piece) {
        if (present) return;
        missing += missing.empty() ? "" : ", ";
        missing += piece;
    };
    note(static_cast<bool>(box_), "box collider");
    // Only the enemy ending of DeathRoad uses the capsule, so other dinosaurs may lack it without
    // a warning.
    note(static_cast<bool>(capsule_) || !isenemy, "capsule collider");
    note(static_cast<bool>(selfAI), "animal AI");
    note(static_cast<bool>(skin_), "skinned mesh");
    if (!missing.empty())
        Log::Warning("EnemyDemageHandler on " + o.name() + ": no " + missing +
                     "; what needs it is skipped.");

    const int32_t selected = SelectedDinosaur();
    // With index 3 selected, a dinosaur of level 4 gets the tag and one of level 3 does not.
    if (DinoLevel > selected) o.SetTag("NotforMe");

    // The range check also protects the array lookup below; for other selections the gem fields
    // stay as they were.
    if (isgemdino && selected >= 0 && selected < kGemAchievementCount) {
        PlayerAchivementGemKey = GemAchievementId(selected);
        PlayerAchivementGemKeyHashed = HashedStorageKey(PlayerAchivementGemKey);
        PlayerAchivementGemScore = kGemKillsNeeded[selected];
    }
}

void EnemyDemageHandler::TakeDamage(int32_t amount) {
    Life -= amount;
    if (selfAI) selfAI->currentHealth = static_cast<float>(Life);

    if (isenemy) {
        if (UIManager* hud = UIManager::instance.Get())
            hud->FightpanelShow(lifetotal, Life);
        else
            Missing(gameObject(), "UIManager", "the fight bar");
    }

    if (ParticleManager* effects = ParticleManager::instance.Get()) {
        if (const platform::Template* hit = effects->ReturnParticles()) {
            // The hit effect appears at the Blast object if there is one, otherwise at the
            // dinosaur's own position.
            const glm::vec3 at = Blast ? Blast->transform().position() : transform().position();
            // The quaternion lists w first, so this is no rotation.
            platform::Instantiate(*hit, at, glm::quat(1.f, 0.f, 0.f, 0.f));
        }
    }

    // Life may fall below zero: 30 minus a hit of 50 gives -20 and runs the death. Later hits
    // still show effects but return here, so nothing is paid twice.
    if (Life > 0 || deathRoadRan_) return;
    deathRoadRan_ = true;
    DeathRoad();
}

void EnemyDemageHandler::DeathRoad() {
    platform::GameObject& o = gameObject();
    UIManager* hud = UIManager::instance.Get();
    ResultManager* results = ResultManager::instance.Get();
    if (!hud) Missing(o, "UIManager", "the HUD's part of the reward");
    if (!results) Missing(o, "ResultManager", "the results' part of the reward");

    if (hud && hud->isAttackButtonEnabled) hud->AttackOff();

    int32_t coins = 0;
    if (RandomCoinGenerator* draw = RandomCoinGenerator::instance.Get())
        coins = draw->GenerateCoins();
    else
        coins = platform::Random::Range(100, 300);

    if (coins >= 1 && !isgemdino) {
        // Written only while it still reads 0, so the first kill that pays coins sets it and later
        // ones leave it alone.
        if (platform::Prefs::GetInt(StringKeys::Key_GamePlay_Complete, 0) == 0)
            platform::Prefs::SetInt(StringKeys::Key_GamePlay_Complete, 1);
        if (hud) hud->AddCoins(coins);
        if (results) results->UpdateCoins(coins);
    }
    if (results) results->UpdateKills(1);

    // A gem dinosaur pays a gem in place of coins, but still counts as a kill above.
    if (isgemdino) PayGem();

    // The object can remain for seconds after its death, so its box is switched off now.
    if (box_) box_->SetEnabled(false);

    DinoSpawner* spawner = DinoSpawner::instance.Get();
    EatCounter* counter = EatCounter::instance.Get();
    // Tested before isenemy, so a mission enemy ends here as well: no score, no eat count, no
    // report to the spawner and no removal by this method.
    if (isMission) {
        if (hud) hud->OnLevelComplete();
        if (LevelStatics* level = LevelStatics::instance.Get())
            level->AddKills(1);
        else
            Missing(o, "LevelStatics", "the level's kill count");
        return;
    }
    if (isenemy) {
        Show_AddIn(2.f);
        // The removal comes a second after the interstitial call, which is made from this object
        // and needs it to exist.
        platform::Destroy(o, 3.f);
        if (HungerManger* meter = HungerManger::instance.Get())
            meter->StarwingReward();
        else
            Missing(o, "HungerManger", "the meter's refill");
        // The spawner may place a replacement right away, while the dead enemy stays for its three
        // seconds.
        if (spawner) spawner->EnemyDinoSub(o);
        if (hud) hud->Addscore(ScorePoints);
        if (capsule_) capsule_->SetEnabled(false);
        if (counter)
            counter->AddEnemyEat();
        else
            Missing(o, "EatCounter", "the enemy count");
        return;
    }
    if (deathbyror) {
        Show_AddIn(2.f);
        platform::Destroy(o, 3.f);
    } else {
        // Its interstitial request would go with the object at the end of this frame, so none
        // is made.
        platform::Destroy(o);
    }
    // The object still exists until the frame ends, so the spawner can match it against what it
    // placed.
    if (spawner) spawner->DinoSub(o);
    if (hud) hud->OnDinoHunt(ScorePoints);
    if (counter)
        counter->AddEat();
    else
        Missing(o, "EatCounter", "the prey count");
}

void EnemyDemageHandler::PayGem() {
    const int counter = PlayerAchivementGemKeyHashed.empty()
                            ? 0
                            : platform::Prefs::GetInt(PlayerAchivementGemKeyHashed, 0);
    if (UIManager* hud = UIManager::instance.Get()) hud->AddGems();
    if (PlayerAchivementGemKey.empty()) return;
    // Widened: a stored counter at the int's limit is past any target.
    if (int64_t{counter} + 1 < PlayerAchivementGemScore) {
        platform::Prefs::SetInt(PlayerAchivementGemKeyHashed, counter + 1);
        platform::Prefs::Save();
        return;
    }
    // Not advanced past the target: every later gem kill asks again, and the service ignores a
    // report it already has.
    if (AchivementManger* achievements = AchivementManger::instance.Get())
        achievements->UnlockAchievement(PlayerAchivementGemKey);
    else
        Missing(gameObject(), "AchivementManger", "the gem achievement's report");
    Log::Info("achivement for player is unlocked" + std::to_string(SelectedDinosaur()));
}

void EnemyDemageHandler::Show_AddIn(float ti) {
    // The call is made by name, so the text must match the entry in Messages.
    Invoke("showadd", ti);
}

void EnemyDemageHandler::showadd() {
    if (AdsManager* ads = AdsManager::instance.Get())
        ads->ShowinterstitialAd();
    else
        Missing(gameObject(), "AdsManager", "the interstitial request");
}

void EnemyDemageHandler::InitEffect(int32_t particlenumber) {
    EnemyParticleManager* effects = EnemyParticleManager::Instance.Get();
    if (!effects) {
        Missing(gameObject(), "EnemyParticleManager", "the ability effect");
        return;
    }
    const platform::Template* made = effects->GetParticle(particlenumber);
    // Effect 0's template gives the rotation, whichever effect is made: a hand-out too.
    const platform::Template* turned = effects->GetParticle(0);
    if (!made) return;
    const glm::quat turn = turned ? TemplateRotation(*turned) : glm::quat(1.f, 0.f, 0.f, 0.f);
    effect = platform::Instantiate(*made, transform().position(), turn);
}

void EnemyDemageHandler::ChangeBabeColor(platform::Color color) {
    if (skin_) skin_->material.color = color;
}

platform::Routine EnemyDemageHandler::DelayActive() {
    co_await platform::WaitForSeconds{0.2};
    // Life is read after the wait, so hits in between are allowed for: 80 less a hit of 30 leaves
    // 50, and exactly 50 is taken.
    TakeDamage(Life);
}

void EnemyDemageHandler::OnTriggerEnter(platform::Collider& other) {
    const platform::GameObject& volume = other.gameObject();
    if (volume.CompareTag("AbilityRange")) {
        // Set before the damage, because DeathRoad reads it to keep prey in the scene for three
        // seconds instead of removing it at once.
        deathbyror = true;
        TakeDamage(Life);
        // The colour can be changed after the kill because the removal is delayed on this path.
        if (SelectedDinosaur() == 9) ChangeBabeColor(platform::Color::black);
    } else if (volume.CompareTag("ElectroRexAbility")) {
        // The flag is set ahead of the delayed kill, so another hit that kills within those 0.2
        // seconds also takes the delayed removal.
        deathbyror = true;
        InitEffect(0);
        StartRoutine(DelayActive());
        ChangeBabeColor(platform::Color::black);
    } else if (volume.CompareTag("VortexjawAbility")) {
        deathbyror = true;
        StartRoutine(DelayActive());
    }
}

bool EnemyDemageHandler::LeaveWithoutReward() {
    if (deathRoadRan_) return false;
    deathRoadRan_ = true;
    // A mission monster has no spawner count; the spawner ignores what it did not place.
    if (isMission) return true;
    if (DinoSpawner* spawner = DinoSpawner::instance.Get()) {
        if (isenemy)
            spawner->EnemyDinoSub(gameObject());
        else
            spawner->DinoSub(gameObject());
    }
    return true;
}

void EnemyDemageHandler::OnCollisionEnter(const platform::Collision& collision) {
    if (!collision.gameObject || !collision.gameObject->CompareTag("Boundery")) return;
    LeaveWithoutReward();
    platform::Destroy(gameObject());
}

}  // namespace game
