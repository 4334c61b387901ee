// The daily-reward kit: a prize a day on a run of consecutive days, the last claim kept in the
// preferences store, and a clock of its own that the debug buttons can move on.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"
#include "platform/services/LocalClock.hpp"

namespace platform {

// Listeners called in the order added with the day; unlike a widget event, a throwing listener
// ends the raise and the failure reaches whoever raised it.
class DailyRewardEvent {
  public:
    using Listener = std::function<void(int32_t day)>;

    int AddListener(Listener fn);
    void RemoveListener(int id);
    void Invoke(int32_t day) const;
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

  private:
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 1;
};

// One for the whole game, kept across scene loads: the first made is the instance, a later one
// removes itself at creation. Best on an object of its own at the top of a scene.
class DailyRewards : public Component {
  public:
    static inline Ref<DailyRewards> instance;

    // Stored under these plain names.
    static constexpr std::string_view LastRewardTimeKey = "LastRewardTime";  // ISO 8601 text
    static constexpr std::string_view LastRewardKey = "LastReward";          // day, from 1

    // The instance; one is made on an object of its own (kept across loads) when there is none.
    static DailyRewards& Get();

    // Entry d - 1 is the prize of day d; its length is the number of days.
    std::vector<int32_t> rewards;

    // Last claim as the last check read it; Earliest() when none was.
    LocalDateTime lastRewardTime = LocalDateTime::Earliest();
    int32_t availableReward = 0;  // the day that can be claimed now, from 1; 0 = none
    int32_t lastReward = 0;       // the day claimed last; 0 = none

    DailyRewardEvent onClaimPrize;           // a claim was accepted (the day paid)
    DailyRewardEvent onPrizeAlreadyClaimed;  // an earlier day was claimed again

    void OnCreate() override;
    void OnDestroy() override;
    // Moves the clock on a whole second for each second of frame time.
    void OnUpdate() override;

    // The clock: the device's local time at the first check, then moved on by the frame time.
    const LocalDateTime& clock() const { return clock_; }
    // Sets the clock (tests); a first check after it keeps it.
    void SetClock(LocalDateTime at);
    // The debug buttons' day and hour.
    void AdvanceClock(Ticks by);

    // Claimable and last claimed day from the store and the clock; stores nothing.
    void CheckRewards();
    // Pays `day` when it is the claimable one (the prize-claimed listeners first, then the claim
    // is stored); a throwing listener ends it with nothing stored and no check.
    void ClaimPrize(int32_t day);
    // Deletes both stored keys.
    void Reset();

  private:
    void Keep(LocalDateTime at);  // sets the clock, held where its text reads back

    LocalDateTime clock_ = LocalDateTime::Earliest();
    bool clockSet_ = false;
    bool duplicate_ = false;
    bool warnedClock_ = false;
    bool warnedKind_ = false;  // a stored value of the wrong kind
    double tick_ = 0.0;        // frame time not yet counted on the clock
    // The stored texts already warned about, so a check each frame logs once.
    std::string warnedText_;
    std::string warnedBehind_;
    int32_t warnedDay_ = 0;
};

// A prize's tile on the daily-reward panel: whether its day is the claimable one, whether it was
// claimed, the mark showing it was, and the mark showing it is today's.
class DailyRewardTile : public Component {
  public:
    bool available = false;
    bool claimed = false;
    Ref<GameObject> claimedMark;
    Ref<GameObject> availableMark;  // optional; shown exactly while the tile is available

    // Available hides the claimed mark, claimed then shows it; a tile that is neither keeps it as
    // it was. The available mark follows `available`.
    void Refresh();
};

}  // namespace platform
