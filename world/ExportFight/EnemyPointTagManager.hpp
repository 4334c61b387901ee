// On the marker child of a fight enemy: the tag that tag searches (the target arrows) see.
#pragma once

#include <string>

#include "platform/core/World.hpp"

namespace game {

class EnemyPointTagManager : public platform::Component {
  public:
    // Mission marker tags: hidden, awake prey, awake enemy.
    static constexpr const char* kHidden = "non";
    static constexpr const char* kPrey = "Prayp";
    static constexpr const char* kEnemy = "Enemyp";

    bool ispray = false;

    void ChangeTag(std::string tag);
    void nonTag();
    void EnemyTag();

    static void Messages(platform::MessageTable& t);
};

}  // namespace game
