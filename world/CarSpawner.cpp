/*
 * Places a mission monster from one of two template lists and then switches its own object off.
 * Enabling the object draws from Cars; the SpawnAMonster operation draws from Monsters. Both go
 * through the static PlaceMonster, which AreaRapController uses as well, so a change there affects
 * both components.
 */
#include "world/CarSpawner.hpp"

#include "platform/core/Log.hpp"
#include "world/EnemyDemageHandler.hpp"
#include "world/SparePick.hpp"

namespace game {

bool CarSpawner::PlaceMonster(const std::vector<const platform::Template*>& list,
                              const platform::Ref<platform::Transform>& points,
                              const std::string& who) {
    const platform::Template* t =
        list.empty() ? nullptr : list[SparePick(static_cast<int>(list.size()))];
    const platform::Transform* at = points.Get();
    if (!t || !at || at->childCount() == 0) {
        platform::Log::Error(who + ": no " + (t ? "point" : "monster template") +
                             "; no mission monster is placed.");
        return false;
    }
    const platform::Transform& point = at->GetChild(SparePick(at->childCount()));
    platform::Ref<platform::GameObject> monster =
        platform::Instantiate(*t, point.position(), point.rotation());
    EnemyDemageHandler* life =
        monster ? monster->GetComponentInChildren<EnemyDemageHandler>(true) : nullptr;
    // The flag sends the monster's death down the mission branch of EnemyDemageHandler::DeathRoad.
    // Setting it after creation is early enough, because the handler's OnCreate does not read it.
    if (life)
        life->isMission = true;
    else
        platform::Log::Error(who + ": the monster " + t->name + " has no EnemyDemageHandler.");
    // Also reached when the handler is missing: the monster stands in the level, but its death
    // cannot be counted.
    return true;
}

void CarSpawner::Messages(platform::MessageTable& t) {
    t.Add("SpawnAcar", &CarSpawner::SpawnAcar);
    t.Add("SpawnAMonster", &CarSpawner::SpawnAMonster);
}

void CarSpawner::SpawnAcar() {
    PlaceMonster(Cars, monstersPoints, "CarSpawner on " + gameObject().name());
    // The result above is ignored, so the object goes off after a failure too and the next
    // enabling tries again.
    gameObject().SetActive(false);
}

void CarSpawner::SpawnAMonster() {
    PlaceMonster(Monsters, monstersPoints, "CarSpawner on " + gameObject().name());
    gameObject().SetActive(false);
}

}  // namespace game
