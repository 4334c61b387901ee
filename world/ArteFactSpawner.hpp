// Places the level's artefacts at random points, lifted by the selected dinosaur's size band.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/World.hpp"

namespace game {

class ArteFactSpawner : public platform::Component {
  public:
    std::vector<const platform::Template*> artefactsArray;
    platform::Ref<platform::Transform> Dinospoint;  // its children are the points
    platform::Ref<platform::Transform> DinoParent;
    int32_t artefacts = 0;
    int32_t Totalartefacts = 0;
    float AddY = 0.f;  // metres added to the point's height

    void OnCreate() override;

    void SpawnAArtefact();
    void ArtefactAdd() { ++artefacts; }
    void ArtefactSub();

    static void Messages(platform::MessageTable& t);
};

}  // namespace game
