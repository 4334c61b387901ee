#include "player/RexAtackController.hpp"

#include <string>

#include "AdsManager/AdsManager.hpp"
#include "menus/RexNameManger.hpp"
#include "platform/core/Log.hpp"
#include "platform/math/Scalar.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/storage/Prefs.hpp"
#include "player/AimController.hpp"
#include "player/BigDinoHandler.hpp"
#include "player/CoinScore.hpp"
#include "player/RexController.hpp"
#include "player/TargetReturn.hpp"
#include "player/TrexButtonController.hpp"
#include "run/AchievementIds.hpp"
#include "run/AchivementManger.hpp"
#include "run/ResultManager.hpp"
#include "run/UIManager.hpp"
#include "state/HashedStorageKey.hpp"
#include "state/PlayerManager.hpp"
#include "world/EnemyDeactivator.hpp"
#include "world/EnemyDemageHandler.hpp"

namespace game {

namespace {

// Gone or going: an object on its way out counts for nothing more (one artefact with two
// colliders enters twice in one step).
bool Leaving(const platform::GameObject& o) {
    // Parents count too, because destroying a parent takes its children with it.
    for (const platform::GameObject* p = &o; p; p = p->parentObject())
        if (p->destroyPending()) return true;
    return false;
}

}  // namespace

RexAtackController::RexAtackController()
    : PlayerAchivementKeysArray{
          AchievementIds::ArtifactAdventurer, AchievementIds::PyroExplorer,
          AchievementIds::GlacialExplorer,    AchievementIds::BlazingAdventurer,
          AchievementIds::RockboundExplorer,  AchievementIds::AvianExplorer,
          AchievementIds::CurrentExplorer,    AchievementIds::VortexExplorer,
          AchievementIds::ToxicTracker,       AchievementIds::FlameBorneExplorer,
          AchievementIds::StarlitExplorer,    AchievementIds::WildlandExplorer} {}

void RexAtackController::Skip(const platform::GameObject& o, const std::string& why) {
    // The insert reports true only for an id not seen before, so OnTriggerStay, which repeats
    // while the contact lasts, does not fill the log. The set is shared by all reasons: a second
    // fault on the same object stays silent.
    if (skipped_.insert(o.id()).second)
        platform::Log::Error("RexAtackController: " + o.name() + " is tagged \"" + o.tag() +
                             "\" but " + why + "; the attack trigger ignores it.");
}

void RexAtackController::OnStart() {
    rexController = gameObject().GetComponentInParent<RexController>();
    if (!rexController)
        platform::Log::Error("RexAtackController on " + gameObject().name() +
                             ": no RexController on it or above it; nothing is armed.");
    int32_t i = 0;
    if (const PlayerManager* players = PlayerManager::instance.Get())
        i = players->playerLevel;
    else
        platform::Log::Error(
            "RexAtackController: the scene has no PlayerManager; artefacts count "
            "for dinosaur 0.");
    // An index outside the twelve keys would read past both arrays. Falling back to 0 keeps
    // pickups counting, under the first dinosaur's achievement and its default threshold of 5.
    if (i < 0 || static_cast<size_t>(i) >= PlayerAchivementKeysArray.size()) {
        platform::Log::Error("RexAtackController: dinosaur " + std::to_string(i) +
                             " has no artefact achievement; artefacts count for dinosaur 0.");
        i = 0;
    }
    const auto k = static_cast<size_t>(i);
    PlayerAchivementKey = PlayerAchivementKeysArray[k];
    // The count is stored under the hashed key, while AchivementManger is given the plain one.
    PlayerAchivementKeyHashed = HashedStorageKey(PlayerAchivementKey);
    PlayerAchivementArtifactScore = PlayerAchivementArtefactArray[k];
    totalArtefactCount = platform::Prefs::GetInt(PlayerAchivementKeyHashed, 0);
}

void RexAtackController::OnTriggerEnter(platform::Collider& other) {
    platform::GameObject& o = other.gameObject();
    if (Leaving(o)) return;
    if (o.CompareTag("Enemy")) {
        auto* life = o.GetComponent<EnemyDemageHandler>();
        if (!life) return Skip(o, "has no EnemyDemageHandler");
        if (UIManager* hud = UIManager::instance.Get())
            hud->FightpanelShow(life->lifetotal, life->lifetotal);
        if (AdsManager* ads = AdsManager::instance.Get()) ads->isMission = true;
    } else if (o.CompareTag("Artefact")) {
        auto* pay = o.GetComponent<CoinScore>();
        if (!pay) return Skip(o, "has no CoinScore");
        totalArtefactCount = platform::SaturatingIncrement(totalArtefactCount);
        platform::Prefs::SetInt(PlayerAchivementKeyHashed, totalArtefactCount);
        if (totalArtefactCount >= PlayerAchivementArtifactScore) {
            AchivementManger* achievements = AchivementManger::instance.Get();
            isNotAchived = achievements && achievements->EliglbilityCheck(PlayerAchivementKey);
            if (isNotAchived) {
                achievements->UnlockAchievement(PlayerAchivementKey);
                platform::Log::Info("Achivement unlock");
            } else {
                platform::Log::Info("Achivement already achived");
            }
            isNotAchived = false;
        }
        const int32_t coins = pay->coins;
        if (UIManager* hud = UIManager::instance.Get()) hud->AddArtifact(pay->imag, coins);
        if (ResultManager* results = ResultManager::instance.Get()) {
            results->artifactCoinsTotal += coins;
            results->UpdateArtifactCoinText();
        }
        platform::Destroy(o);
    }
}

void RexAtackController::OnTriggerStay(platform::Collider& other) {
    platform::GameObject& o = other.gameObject();
    RexController* body = rexController.Get();
    if (!body || Leaving(o)) return;
    AimController* aim = body->aim.Get();
    if (o.CompareTag("Enemy")) {
        auto* point = o.GetComponent<TargetReturn>();
        if (!point) return Skip(o, "has no TargetReturn");
        if (UIManager* hud = UIManager::instance.Get()) hud->AttackOn();
        if (aim) aim->target = point->AttackPoint;
        body->Ally = o;
        // Makes Grabe return at once, so an enemy takes EndAttack's damage but is not carried.
        body->enemyfight = true;
        if (aim) aim->find = true;
    } else if (o.CompareTag("Ally") || o.CompareTag("GemDino")) {
        auto* deactivator = o.GetComponent<EnemyDeactivator>();
        if (!deactivator) return Skip(o, "has no EnemyDeactivator");
        BigDinoHandler* handler = nullptr;
        if (deactivator->isBigDino) {
            handler = o.GetComponent<BigDinoHandler>();
            // Checked before the controls and Ally are touched, so big prey without its handler
            // arms nothing.
            if (!handler) return Skip(o, "has no BigDinoHandler");
        }
        if (TrexButtonController* controls = TrexButtonController::instance.Get())
            controls->OnAttackButtonEnter();
        body->Ally = o;
        if (handler) {
            // Big prey goes through its handler: AssignMeBig sets Grabebig, which makes Grabe call
            // OnGrabed instead of parenting the prey to the jaw. The aim target is not changed on
            // this path, though aim->find is still set below.
            body->AssignMeBig(*handler);
            handler->OnplayerEnter(BitePoint);
        } else if (aim) {
            aim->target = o.transform();
        }
        if (aim) aim->find = true;
    } else if (o.CompareTag("NotforMe")) {
        auto* life = o.GetComponent<EnemyDemageHandler>();
        if (!life) return Skip(o, "has no EnemyDemageHandler");
        const RexNameManger* names = RexNameManger::instance.Get();
        const int32_t d = life->DinoLevel - DinoLevel;
        if (!names) return Skip(o, "the scene has no RexNameManger to name it");
        // The level difference is the table index: level 5 against DinoLevel 3 gives 2. A negative
        // difference, or one past the end, would fall outside the names, so it is refused.
        if (d < 0 || static_cast<size_t>(d) >= names->RexNames.size())
            return Skip(o, "its name index " + std::to_string(d) + " is outside the name table");
        if (UIManager* hud = UIManager::instance.Get()) hud->ShowCantEat(names->ReturnMyName(d));
    }
}

void RexAtackController::OnTriggerExit(platform::Collider& other) {
    platform::GameObject& o = other.gameObject();
    RexController* body = rexController.Get();
    if (!body) return;
    AimController* aim = body->aim.Get();
    if (o.CompareTag("Ally")) {
        if (aim) aim->find = false;
        const auto* deactivator = o.GetComponent<EnemyDeactivator>();
        // Small prey stays in Ally after it leaves, so a later EndAttack can still reach it; only
        // big prey is released here.
        if (deactivator && deactivator->isBigDino) {
            body->ObjectNear = false;
            body->Ally.Reset();
        }
    } else if (o.CompareTag("Enemy")) {
        UIManager* hud = UIManager::instance.Get();
        if (hud) hud->AttackOff();
        if (aim) aim->find = false;
        if (hud) hud->FightpanelHide();
        // Lets Grabe work again for the next prey.
        body->enemyfight = false;
        body->Ally.Reset();
    }
}

}  // namespace game
