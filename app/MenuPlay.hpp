// The stand-in player's thumb on the menus: it waits out the loader, opens the garage from the
// main panel, browses to the dinosaur it wants, unlocks or borrows it when it has to, selects it
// and plays it; at the results it leaves to the loader through the results panel's button.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>

#include "menus/MenuManager.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Button.hpp"

namespace app {

class MenuPlay {
  public:
    // `dinosaur`: the index to play (unlocked for coins or gems when the wallet allows, else
    // borrowed through the garage's borrow button); none: the stored selection, or the first
    // locked dinosaur the wallet can unlock, which it then selects.
    MenuPlay(platform::World& world, std::optional<int> dinosaur, std::ostream& out);

    // Seconds of world time between two taps: a thumb, not a machine gun.
    static constexpr double kTapSeconds = 0.25;
    // Seconds a borrow tap waits for the ad's play button before it taps again (the ad may not
    // have loaded yet), and how many taps it tries.
    static constexpr double kBorrowWaitSeconds = 3.0;
    static constexpr int kBorrowTries = 5;
    // Seconds of world time in one scene's menus after which the thumb gives up on reaching play.
    static constexpr double kStallSeconds = 120.0;
    // Frames of a new scene before the first tap, whatever the frame time: the scene's starts
    // run in the first, and the daily-reward step's tap on the menu's notice comes in the next
    // (with long frames the tap time alone would let both thumbs tap in the same frame).
    static constexpr uint64_t kFirstTapFrames = 2;

    // Looks at the screen and taps at most one button; call before each frame.
    void BeforeFrame();
    // The dinosaur the garage is asked to play this run; -1 before the garage is open.
    int wanted() const { return wanted_; }
    // True when the menus of this scene have not led to play or a scene load for kStallSeconds.
    bool stalled() const { return stalled_; }

  private:
    bool Tap(platform::Button* button);
    void Garage();
    int Choose() const;

    platform::World& world_;
    std::optional<int> dinosaur_;
    std::ostream& out_;
    double nextTap_ = 0;
    uint64_t firstTapFrame_ = 0;
    platform::Ref<game::MenuManager> menu_;  // the scene's; another one means a new scene
    int wanted_ = -1;
    bool borrowed_ = false;
    double borrowedAt_ = 0;
    int borrowTries_ = 0;
    bool leftResults_ = false;
    double sceneStart_ = 0;
    bool stalled_ = false;
};

}  // namespace app
