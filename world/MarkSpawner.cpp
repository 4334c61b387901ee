/*
 * Places the spear at one of this object's children and then switches its own object off, whether
 * or not a mark could be shown.
 */
#include "world/MarkSpawner.hpp"

#include "platform/core/Log.hpp"
#include "world/SparePick.hpp"

namespace game {

void MarkSpawner::Messages(platform::MessageTable& t) {
    t.Add("SpawnAMark", &MarkSpawner::SpawnAMark);
}

void MarkSpawner::SpawnAMark() {
    const platform::Transform& own = transform();
    if (Spear && own.childCount() > 0) {
        const platform::Transform& point = own.GetChild(SparePick(own.childCount()));
        Spear->transform().SetPosition(point.position());
        Spear->SetActive(true);
    } else {
        platform::Log::Error("MarkSpawner on " + gameObject().name() +
                             (Spear ? ": no child point" : ": no spear") + "; no mark is shown.");
    }
    // Being off again is what lets the next switch-on reach OnEnable and draw a new point.
    gameObject().SetActive(false);
}

}  // namespace game
