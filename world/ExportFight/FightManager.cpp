#include "world/ExportFight/FightManager.hpp"

#include <algorithm>
#include <string>

#include "AdsManager/AdsManager.hpp"
#include "menus/SoundManager.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Random.hpp"
#include "run/UIManager.hpp"
#include "world/DinoSpawner.hpp"
#include "world/EnemyDeactivator.hpp"
#include "world/EnemyDemageHandler.hpp"
#include "world/ExportFight/EnemyPointTagManager.hpp"
#include "world/ExportFight/IndexInfo.hpp"
#include "world/ExportFight/MissionTextDisplay.hpp"
#include "world/ExportFight/OverallMissionProgress.hpp"
#include "world/ExportFight/PlayerLevelManager.hpp"
#include "world/LevelContrller.hpp"
#include "world/ParticleManager.hpp"
#include "world/SparePick.hpp"
#include "world/TutorialManager.hpp"

namespace game {

using platform::GameObject;
using platform::Log;
using platform::Ref;

namespace {

// Depth first, and the starting transform counts as a point itself: a root with three childless
// children gives four spawn points.
void CollectPoints(platform::Transform& t, std::vector<Ref<platform::Transform>>& into) {
    into.emplace_back(t);
    for (platform::Transform* child : t.children()) CollectPoints(*child, into);
}

EnemyPointTagManager* MarkerOf(const GameObject& enemy) {
    return enemy.GetComponentInChildren<EnemyPointTagManager>(true);
}

}  // namespace

// InvoikSpawnone and TutorialManagerNextSetup are also named as strings in the Invoke calls below,
// so a rename has to change both places.
void FightManager::Messages(platform::MessageTable& t) {
    t.Add("StartFight", &FightManager::StartFight);
    t.Add("PlayerEnter", &FightManager::PlayerEnter);
    t.Add("PlayerExit", &FightManager::PlayerExit);
    t.Add("ActivateDeactivateEnemies", &FightManager::ActivateDeactivateEnemies);
    t.Add("ActivateDeactivateEnemiesTags", &FightManager::ActivateDeactivateEnemiesTags);
    t.Add("AdsManageron", &FightManager::AdsManageron);
    t.Add("EndFight", &FightManager::EndFight);
    t.Add("SpawnEnemy", &FightManager::SpawnEnemy);
    t.Add("InvoikSpawnone", &FightManager::InvoikSpawnone);
    t.Add("TutorialManagerNextSetup", &FightManager::TutorialManagerNextSetup);
    t.Add("AllReadyStartFight", &FightManager::AllReadyStartFight);
}

void FightManager::OnCreate() {
    pointTransforms.clear();
    if (GameObject* points = pointObject.Get()) CollectPoints(points->transform(), pointTransforms);
    // Must exist before StartFight, which appends to it, and before the two sleep calls, which
    // walk it.
    enemyLive = std::make_shared<EnemyList>();

    // The level's prey; a scene without a level keeps the templates it was given.
    const LevelContrller* level = LevelContrller::instance.Get();
    const GameObject* spawnerObject = level ? level->Dinospawner.Get() : nullptr;
    // A found spawner replaces the whole template list. If its list is empty, StartFight sets the
    // count to 0 and, unless the fight respawns, the first late update ends it.
    if (const DinoSpawner* spawner =
            spawnerObject ? spawnerObject->GetComponent<DinoSpawner>() : nullptr)
        enemyTemplates = spawner->DinosSpawner;
    else
        Log::Warning("FightManager on " + gameObject().name() +
                     ": no level spawner chosen; the fight keeps its own enemy templates.");

    // Enemies are placed first and put to sleep afterwards, because both calls below reach them
    // through the list that StartFight fills.
    StartFight();
    ActivateDeactivateEnemiesTags(false);
    ActivateDeactivateEnemies(false);
}

void FightManager::OnUpdate() {
    if (!TestSpawn) return;
    StartFight();
    TestSpawn = false;
}

void FightManager::OnLateUpdate() {
    // Nothing was placed (every prey drawn too big, or none to draw): waiting would hold the
    // tutorial or the rotation up for good. A respawning fight never ends.
    if (!ended_ && !isGenrator && own_.empty() && enemyCount <= 0) {
        Log::Warning("FightManager on " + gameObject().name() +
                     ": nothing to catch; the fight ends at once, with no pay.");
        Finish(false);
        return;
    }
    // Late, so that a death of this frame is seen before its object goes at the frame's end.
    for (size_t i = own_.size(); i-- > 0;) {
        GameObject* enemy = own_[i].Get();
        if (enemy) {
            const auto* life = enemy->GetComponent<EnemyDemageHandler>();
            if (!life || !life->dead()) continue;
        }
        own_.erase(own_.begin() + static_cast<std::ptrdiff_t>(i));
        CountDeath(enemy);
    }
}

std::pair<const platform::Template*, platform::Transform*> FightManager::DrawSpawn() const {
    // Every template can be drawn; the last point is a spare, as in every pick of the level.
    const platform::Template* t = enemyTemplates[static_cast<size_t>(
        platform::Random::Range(0, static_cast<int>(enemyTemplates.size())))];
    platform::Transform* point =
        pointTransforms[static_cast<size_t>(SparePick(static_cast<int>(pointTransforms.size())))]
            .Get();
    return {t, point};
}

void FightManager::StartFight() {
    enemyCount = platform::Random::Range(minEnemies, maxEnemies + 1);
    if (enemyCount <= 0) return;
    if (enemyTemplates.empty() || pointTransforms.empty()) {
        Log::Error("FightManager on " + gameObject().name() + ": no " +
                   (enemyTemplates.empty() ? "enemy templates" : "spawn points") +
                   "; the fight places nothing.");
        enemyCount = 0;
        return;
    }
    const int32_t drawn = enemyCount;
    for (int32_t i = 0; i < drawn; ++i) {
        const auto [t, point] = DrawSpawn();
        if (!t || !point) {
            Log::Error("FightManager on " + gameObject().name() +
                       ": an empty template or point; one enemy fewer to catch.");
            --enemyCount;
            continue;
        }
        Ref<GameObject> enemy =
            platform::Instantiate(*t, point->position(), point->rotation(), &transform());
        if (!enemy) {
            --enemyCount;
            continue;
        }
        if (enemy->CompareTag("NotforMe")) {
            // Too big for the played dinosaur: it could never be caught and the fight never won.
            platform::Destroy(enemy);
            --enemyCount;
            continue;
        }
        auto* info = enemy->GetComponent<IndexInfo>();
        if (!info) info = &enemy->AddComponent<IndexInfo>();
        info->IsLive = true;
        info->Index = i;
        if (auto* switcher = enemy->GetComponent<EnemyDeactivator>())
            switcher->isMissionDino = true;
        else
            Log::Warning("FightManager on " + gameObject().name() + ": enemy " + enemy->name() +
                         " has no EnemyDeactivator; a catch of it is not reported.");
        enemyLive->push_back(enemy);
        own_.push_back(enemy);
        GameObject& marker = gameObject().world().CreateObject("ChildObject", &enemy->transform());
        marker.transform().SetPositionAndRotation(enemy->transform().position(),
                                                  enemy->transform().rotation());
        marker.AddComponent<EnemyPointTagManager>().ispray = true;
    }
}

// One walk into the area can call this several times, so each step here has to bear repeating.
void FightManager::PlayerEnter() {
    // Walking back in during the 2 s before an ended fight goes: its end has put the music and
    // the ads back, and nothing would undo a second swap.
    if (ended_) return;
    isPlayerEnter = true;
    ActivateDeactivateEnemies(true);
    ActivateDeactivateEnemiesTags(true);
    if (SoundManager* music = SoundManager::instance.Get())
        music->PlayFightSound();
    else
        Log::Warning("FightManager: the scene has no SoundManager; the fight music is skipped.");
    AdsManageron(true);
}

// An enemy without an EnemyDeactivator is passed over and keeps its state.
void FightManager::ActivateDeactivateEnemies(bool activate) {
    for (const Ref<GameObject>& entry : *enemyLive) {
        GameObject* enemy = entry.Get();
        if (!enemy) continue;
        if (auto* switcher = enemy->GetComponent<EnemyDeactivator>())
            switcher->DeactivateForMission(activate);
    }
}

void FightManager::ActivateDeactivateEnemiesTags(bool activate) {
    // A gone entry or one without a marker (a respawning fight's replacement) is left alone.
    for (const Ref<GameObject>& entry : *enemyLive) {
        GameObject* enemy = entry.Get();
        EnemyPointTagManager* marker = enemy ? MarkerOf(*enemy) : nullptr;
        if (!marker) continue;
        if (activate)
            marker->EnemyTag();
        else
            marker->nonTag();
    }
}

void FightManager::DeactivateEnemiesTag(Ref<GameObject> enemy) {
    if (GameObject* o = enemy.Get())
        if (EnemyPointTagManager* marker = MarkerOf(*o)) marker->nonTag();
}

void FightManager::AdsManageron(bool act) {
    if (AdsManager* ads = AdsManager::instance.Get())
        ads->isMission = act;
    else
        Log::Warning("FightManager: the scene has no AdsManager; the timed ads are not paused.");
}

// The road for a catch. It may come before or after the late-update scan sees the same death;
// whichever is first removes the entry from own_, and the other then finds nothing.
void FightManager::EnemyDied(Ref<GameObject> enemy) {
    GameObject* o = enemy.Get();
    // The test for a null o matters: without it a gone enemy would match any entry in own_ whose
    // object is gone too.
    auto it = std::find_if(own_.begin(), own_.end(),
                           [o](const Ref<GameObject>& r) { return o && r.Get() == o; });
    if (it == own_.end()) {
        // Counted already (it died before the catch), or not one of this fight's.
        Log::Info("FightManager on " + gameObject().name() + ": " +
                  (o ? o->name() : std::string("a gone enemy")) +
                  " is not awaited by this fight; nothing is counted.");
        return;
    }
    own_.erase(it);
    CountDeath(o);
}

// Expects the enemy to be out of own_ already; null means its object is gone. A respawning fight
// leaves enemyCount as it is and asks for a replacement, while any other counts down, so three
// enemies go 2, 1, 0 and the third death ends the fight.
void FightManager::CountDeath(GameObject* enemy) {
    if (isGenrator)
        Invoke("InvoikSpawnone", kRespawnDelay);
    else
        --enemyCount;

    if (enemy) {
        // The marker is hidden at once, since the body remains for kRemoveDelay and tag searches
        // would go on finding it.
        DeactivateEnemiesTag(*enemy);
        if (auto* info = enemy->GetComponent<IndexInfo>()) info->IsLive = false;
        if (ParticleManager* effects = ParticleManager::instance.Get())
            effects->InstantiateParticle(1, enemy->transform());
        platform::Destroy(*enemy, kRemoveDelay);
    }
    // Gone entries are swept out along with this enemy, which is also how a death with a null
    // enemy gets cleaned up.
    std::erase_if(*enemyLive, [enemy](const Ref<GameObject>& r) { return !r || r.Get() == enemy; });

    if (enemyCount <= 0) EndFight();
}

void FightManager::EndFight() {
    Finish(true);
}

void FightManager::Finish(bool fought) {
    // Once: a fight pays and asks for the next mission a single time.
    if (ended_) return;
    ended_ = true;
    if (isTurturial) {
        if (fought && isadAllowed) {
            if (AdsManager* ads = AdsManager::instance.Get()) ads->ShowinterstitialAd();
        }
        Invoke("TutorialManagerNextSetup", kTutorialAdvanceDelay);
        return;
    }

    platform::Destroy(gameObject(), kRemoveDelay);
    if (OverallMissionProgress* rotation = OverallMissionProgress::Instance.Get())
        rotation->SpawnMissionDelay(kNextMissionDelay);
    else
        Log::Warning("FightManager: the scene has no OverallMissionProgress; no next mission.");
    if (MissionTextDisplay* banner = MissionTextDisplay::instance.Get())
        banner->textdisplayActive(false);
    // Nobody fought it: no experience, no pop-up and no ad for it. A player already inside
    // woke it, though: the music and the timed ads go back.
    if (!fought) {
        if (isPlayerEnter) {
            if (SoundManager* music = SoundManager::instance.Get()) music->StopFightSound();
            AdsManageron(false);
        }
        return;
    }
    if (PlayerLevelManager* levels = PlayerLevelManager::instance.Get())
        levels->AddExperience(kExperience);
    else
        Log::Warning("FightManager: the scene has no PlayerLevelManager; no experience is paid.");
    if (SoundManager* music = SoundManager::instance.Get()) music->StopFightSound();
    Log::Info("Fight Over!");
    AdsManageron(false);
    if (AdsManager* ads = AdsManager::instance.Get()) ads->ShowinterstitialAd();
    if (UIManager* hud = UIManager::instance.Get())
        hud->PopupMessage("Level Complete");
    else
        Log::Warning("FightManager: the scene has no UIManager; no pop-up.");
}

void FightManager::SpawnEnemy(int32_t count) {
    if (enemyTemplates.empty() || pointTransforms.empty()) {
        Log::Error("FightManager on " + gameObject().name() + ": no " +
                   (enemyTemplates.empty() ? "enemy templates" : "spawn points") +
                   "; nothing is respawned.");
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        const auto [t, point] = DrawSpawn();
        if (!t || !point) continue;
        const glm::vec3 at = point->position();
        const glm::quat turn = point->rotation();
        // The puff is optional: without a manager or a template the enemy still appears.
        if (ParticleManager* effects = ParticleManager::instance.Get()) {
            if (const platform::Template* puff = effects->ReturnParticle(0)) {
                Ref<GameObject> made = platform::Instantiate(*puff, at, turn, &transform());
                StartRoutine(DestroyAfterTime(made, kRemoveDelay));
            }
        }
        Ref<GameObject> enemy = platform::Instantiate(*t, at, turn, &transform());
        if (!enemy) continue;
        auto* info = enemy->GetComponent<IndexInfo>();
        if (!info) info = &enemy->AddComponent<IndexInfo>();
        info->IsLive = true;
        info->Index = i;
        enemyLive->push_back(enemy);
    }
}

void FightManager::TutorialManagerNextSetup() {
    if (TutorialManager* tutorial = TutorialManager::instance.Get())
        tutorial->NextStep();
    else
        Log::Warning("FightManager: the scene has no TutorialManager; the tutorial stays.");
}

// The target is taken by value because the routine outlives the call that started it; a reference
// to the caller's local would dangle after the wait.
platform::Routine FightManager::DestroyAfterTime(Ref<GameObject> target, float delay) {
    co_await platform::WaitForSeconds{delay};
    // Checked again after the wait, as the object may have gone in the meantime.
    if (target) platform::Destroy(target);
}

// Marks every listed enemy live and overwrites the numbers given at spawning, so all of them end
// up with index 0.
void FightManager::AllReadyStartFight() {
    for (const Ref<GameObject>& entry : *enemyLive)
        if (GameObject* enemy = entry.Get())
            if (auto* info = enemy->GetComponent<IndexInfo>()) {
                info->IsLive = true;
                info->Index = 0;
            }
}

}  // namespace game
