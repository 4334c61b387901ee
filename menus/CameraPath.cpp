#include "menus/CameraPath.hpp"

#include <string>

#include "menus/MenuRoarHandler.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Time.hpp"
#include "platform/math/Quaternion.hpp"
#include "platform/math/Vector.hpp"
#include "platform/physics/Collider.hpp"

namespace game {

namespace {
constexpr float kStep = 0.6f;       // units per frame, whatever the frame time
constexpr float kTurnRate = 5.f;    // slerp factor per second
constexpr float kArrived = 0.01f;   // a walker this close to a side point is done
constexpr float kRoarRepeat = 5.f;  // seconds between roars inside the zone
constexpr const char* kRoarZoneTag = "AbilityTime";
}  // namespace

void CameraPath::Messages(platform::MessageTable& t) {
    t.Add("Moveto", &CameraPath::Moveto);
    t.Add("Reset", &CameraPath::Reset);
    t.Add("ActiveAbilityArea", &CameraPath::ActiveAbilityArea);
    t.Add("MeterPass", &CameraPath::MeterPass);
}

void CameraPath::OnStart() {
    Anim = GetComponent<platform::Animator>();
}

platform::Ref<platform::Transform> CameraPath::ReturnPOINT(int32_t Pnum) const {
    if (Pnum < 0 || static_cast<size_t>(Pnum) >= Path.size()) {
        platform::Log::Warning("CameraPath: no path point " + std::to_string(Pnum) + " on " +
                               gameObject().name() + ".");
        return {};
    }
    return Path[static_cast<size_t>(Pnum)];
}

platform::Animator* CameraPath::Animation() {
    if (!Anim) Anim = GetComponent<platform::Animator>();
    return Anim.Get();
}

void CameraPath::Moveto(int32_t moveto) {
    if (platform::Animator* a = Animation()) a->SetTrigger("Walk");
    Currentpoint = moveto;
}

void CameraPath::ActiveAbilityArea(bool v) {
    if (platform::GameObject* area = abilityarea.Get()) area->SetActive(v);
}

void CameraPath::OnUpdate() {
    if (!isStopFollow) {
        const platform::Transform* point = nullptr;
        if (Currentpoint >= 0 && static_cast<size_t>(Currentpoint) < Path.size())
            point = Path[static_cast<size_t>(Currentpoint)].Get();
        if (point) {
            platform::Transform& self = transform();
            const platform::Vector3 target = point->position();
            const platform::Vector3 moved = platform::MoveTowards(self.position(), target, kStep);
            self.SetPosition(moved);
            // Standing on the point gives no direction: the look rotation is then the identity.
            const platform::Quaternion look = platform::LookRotation(target - moved);
            self.SetRotation(
                platform::Slerp(self.rotation(), look, platform::Time::deltaTime() * kTurnRate));
            if (platform::Distance(moved, target) < kArrived && Currentpoint != 1) {
                gameObject().SetActive(false);
                return;
            }
        }
    }
    if (isAbilityEnter) {
        timer -= platform::Time::deltaTime();
        if (timer <= 0.f) {
            if (platform::Animator* a = Animation()) a->SetTrigger("Roare");
            timer = kRoarRepeat;
        }
    }
}

// Switched off inside the roar zone (browsing on before it walked out) sends no exit: it has left
// the zone all the same, so it does not come back roaring or showing its effect from the side.
void CameraPath::OnDisable() {
    if (!isAbilityEnter || gameObject().activeInHierarchy()) return;
    isAbilityEnter = false;
    ActiveAbilityArea(false);
}

void CameraPath::OnTriggerEnter(platform::Collider& other) {
    if (!other.gameObject().CompareTag(kRoarZoneTag)) return;
    platform::Animator* a = Animation();
    if (isabilityrex) {
        if (a) a->SetTrigger("Roare");
        isAbilityEnter = true;
    } else if (a) {
        a->SetTrigger("Idle");
    }
}

void CameraPath::OnTriggerExit(platform::Collider& other) {
    if (!other.gameObject().CompareTag(kRoarZoneTag) || !isabilityrex) return;
    isAbilityEnter = false;
    if (MenuRoarHandler* roar = GetComponent<MenuRoarHandler>()) roar->TrexRoarStop();
}

}  // namespace game
