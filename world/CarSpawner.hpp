// Places one mission monster each time its object is switched on, then switches itself off.
#pragma once

#include <string>
#include <vector>

#include "platform/core/World.hpp"

namespace game {

class CarSpawner : public platform::Component {
  public:
    static inline platform::Ref<CarSpawner> instance;

    std::vector<const platform::Template*> Cars;
    std::vector<const platform::Template*> Monsters;
    platform::Ref<platform::Transform> monstersPoints;  // its children are the points

    void OnCreate() override { instance = *this; }
    void OnEnable() override { SpawnAcar(); }

    void SpawnAcar();
    void SpawnAMonster();

    // One mission monster from the list at one of the points (no parent), flagged as one;
    // false, with an error line naming `who`, when the data lacks either.
    static bool PlaceMonster(const std::vector<const platform::Template*>& list,
                             const platform::Ref<platform::Transform>& points,
                             const std::string& who);

    static void Messages(platform::MessageTable& t);
};

}  // namespace game
