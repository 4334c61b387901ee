/*
 * Fills the level with artefacts on creation and replaces each one that ArtefactSub reports as
 * taken. The height offset is chosen first, because every placement adds it to the drawn point.
 * The count in artefacts links the methods: a placement or ArtefactAdd raises it, and ArtefactSub
 * lowers it before placing a new one.
 */
#include "world/ArteFactSpawner.hpp"

#include "platform/core/Log.hpp"
#include "player/RadarHelper.hpp"
#include "state/PlayerManager.hpp"
#include "world/SparePick.hpp"

namespace game {

void ArteFactSpawner::Messages(platform::MessageTable& t) {
    t.Add("SpawnAArtefact", &ArteFactSpawner::SpawnAArtefact);
    t.Add("ArtefactAdd", &ArteFactSpawner::ArtefactAdd);
    t.Add("ArtefactSub", &ArteFactSpawner::ArtefactSub);
}

void ArteFactSpawner::OnCreate() {
    const PlayerManager* players = PlayerManager::instance.Get();
    // Without a player manager the index is -1, which fits no band, so AddY keeps the value it
    // had; an index above 11 does the same.
    const int32_t i = players ? players->playerLevel : -1;
    if (i >= 0 && i <= 3)
        AddY = 1.f;
    else if (i >= 4 && i <= 7)
        AddY = 2.f;
    else if (i >= 8 && i <= 11)
        AddY = 3.f;
    for (int32_t n = 0; n < Totalartefacts; ++n) SpawnAArtefact();
}

void ArteFactSpawner::SpawnAArtefact() {
    if (artefacts > Totalartefacts) return;
    platform::Transform* points = Dinospoint.Get();
    const platform::Template* t =
        artefactsArray.empty() ? nullptr
                               : artefactsArray[SparePick(static_cast<int>(artefactsArray.size()))];
    // The message names the template when both are lacking, and the point only when a template was
    // found.
    if (!t || !points || points->childCount() == 0) {
        gameObject().world().LogRepeated(
            gameObject().id(), "ArteFactSpawner.SpawnAArtefact", platform::LogLevel::Error,
            "ArteFactSpawner on " + gameObject().name() + ": no " +
                (t ? "point" : "artefact template") + " to place; nothing is placed.");
        return;
    }
    // Counted only once a template and a point are known, so a failed attempt takes up no place in
    // the total.
    ++artefacts;
    const platform::Transform& point = points->GetChild(SparePick(points->childCount()));
    // With index 5 selected AddY is 2, so a point at height 10 gives an artefact at height 12.
    const glm::vec3 at = point.position() + glm::vec3(0.f, AddY, 0.f);
    platform::Instantiate(*t, at, point.rotation(), DinoParent.Get());
    RadarHelper* radar = RadarHelper::instance.Get();
    if (radar && !radar->isEnable) radar->DisableAllChildObjects();
}

void ArteFactSpawner::ArtefactSub() {
    // The count stops at zero. With a total of 3 and 3 placed, it drops to 2 and the placement
    // brings it back to 3.
    if (artefacts > 0) --artefacts;
    if (artefacts < Totalartefacts) SpawnAArtefact();
}

}  // namespace game
