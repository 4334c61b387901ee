#include "app/AutoPlayMission.hpp"

#include <cmath>
#include <limits>
#include <memory>

#include "platform/ui/Button.hpp"
#include "platform/ui/UiModule.hpp"
#include "run/UIManager.hpp"
#include "world/EnemyDemageHandler.hpp"
#include "world/ExportFight/FightManager.hpp"
#include "world/ExportFight/PlayerFightController.hpp"
#include "world/TutorialManager.hpp"

namespace app {
namespace {

constexpr float kDegrees = 57.2957795f;
// A step's next button is tapped once it has been read for this long.
constexpr double kReadSeconds = 1.5;
// Seconds without headway towards the fight before the hunt's own turning gets a go.
constexpr double kStuckSeconds = 3.0;
constexpr double kLetGoSeconds = 2.0;
constexpr float kStuckMetres = 0.5f;

// The mission fight to walk to: the one the dinosaur is in, else the first one on that is still
// to be won (a respawning fight is never won and is left to the hunt).
game::FightManager* OpenFight(platform::World& world, const game::PlayerFightController* me) {
    if (me && me->HasFight()) {
        game::FightManager* f = me->fightManager.Get();
        if (f->isActiveAndEnabled() && !f->ended() && !f->isGenrator) return f;
    }
    game::FightManager* f = world.FindObjectOfType<game::FightManager>();
    if (f && !f->ended() && !f->isGenrator && f->enemyCount > 0) return f;
    return nullptr;
}

class MissionStep {
  public:
    bool operator()(AutoPlay& play, double now) {
        platform::World& world = play.world();
        TapTutorial(world, now);

        platform::GameObject* dinosaur = world.FindWithTag("Player");
        game::UIManager* hud = game::UIManager::instance.Get();
        const platform::GameObject* cam = hud ? hud->PlayerCamera.Get() : nullptr;
        if (!dinosaur || !cam || now < letGoUntil_) return false;
        auto* me = dinosaur->GetComponent<game::PlayerFightController>();
        game::FightManager* fight = OpenFight(world, me);
        if (!fight) return false;

        // The nearest of its prey still standing, else the fight's heart.
        const glm::vec3 from = dinosaur->transform().position();
        glm::vec3 goal = fight->transform().position();
        float best = std::numeric_limits<float>::infinity();
        for (const platform::Ref<platform::GameObject>& entry : *fight->enemyLive) {
            const platform::GameObject* prey = entry.Get();
            const auto* life = prey ? prey->GetComponent<game::EnemyDemageHandler>() : nullptr;
            if (!prey || prey->destroyPending() || (life && life->dead())) continue;
            const float d = glm::distance(from, prey->transform().position());
            if (d < best) {
                best = d;
                goal = prey->transform().position();
            }
        }

        if (now >= nextCheck_) {
            if (glm::distance(from, lastCheck_) < kStuckMetres && now > 0) {
                letGoUntil_ = now + kLetGoSeconds;
                lastCheck_ = from;
                nextCheck_ = now + kStuckSeconds + kLetGoSeconds;
                return false;
            }
            lastCheck_ = from;
            nextCheck_ = now + kStuckSeconds;
        }
        const glm::vec3 to = goal - from;
        const float want = std::atan2(to.x, to.z) * kDegrees;
        const float rel = (want - cam->transform().eulerAngles().y) / kDegrees;
        play.input().SetAxis("Horizontal", std::sin(rel));
        play.input().SetAxis("Vertical", std::cos(rel));
        return true;
    }

  private:
    // A thumb reads the shown step, then taps its next button.
    void TapTutorial(platform::World& world, double now) {
        game::TutorialManager* tutorial = game::TutorialManager::instance.Get();
        if (!tutorial || !tutorial->gameObject().activeInHierarchy()) return;
        platform::Button* next = nullptr;
        for (const auto& step : tutorial->tutorialSteps) {
            platform::GameObject* s = step.Get();
            if (!s || !s->activeInHierarchy()) continue;
            if (platform::Transform* b = s->transform().Find("NextButton"))
                next = b->gameObject().GetComponent<platform::Button>();
        }
        if (!next) {
            shown_.Reset();
            return;
        }
        if (!(shown_ == platform::Ref<platform::Button>(next))) {
            shown_ = *next;
            shownAt_ = now;
            return;
        }
        if (now - shownAt_ < kReadSeconds) return;
        world.Module<platform::UiModule>().QueueClick(*next);
        shown_.Reset();
    }

    platform::Ref<platform::Button> shown_;
    double shownAt_ = 0, nextCheck_ = 0, letGoUntil_ = -1;
    glm::vec3 lastCheck_{0.f};
};

}  // namespace

void AddMissionStep(AutoPlay& play) {
    play.AddStep([step = std::make_shared<MissionStep>()](AutoPlay& p, double now) {
        return (*step)(p, now);
    });
}

}  // namespace app
