// The garage's per-dinosaur names and lock texts, and the lock and unlock title blocks.
#pragma once

#include <string>
#include <vector>

#include "platform/core/World.hpp"
#include "platform/ui/Sprite.hpp"

namespace game {

class RexNameManger : public platform::Component {
  public:
    static inline platform::Ref<RexNameManger> instance;

    std::vector<std::string> RexNames;       // name by dinosaur index
    std::vector<std::string> RexInfo;        // lock info text by dinosaur index
    std::vector<platform::Sprite> RexImage;  // lock info picture by dinosaur index
    platform::Ref<platform::GameObject> LockTitle;
    platform::Ref<platform::GameObject> UnlockTiltle;

    void OnCreate() override { instance = *this; }

    // Empty for an index outside the table.
    std::string ReturnMyName(int dinolevel) const;
    void ShowLockTitle(int dinolevel);
    void HideLockTitle();
    void ShowUnLockTitle(bool val);

    static void Messages(platform::MessageTable& t);
};

}  // namespace game
