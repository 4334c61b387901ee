#include "platform/services/DailyRewards.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/storage/Prefs.hpp"

namespace platform {

namespace {

constexpr double kTicksPerHour = 3600.0 * Ticks::period::den;
constexpr double kTickSlack = 1e-6;

}  // namespace

int DailyRewardEvent::AddListener(Listener fn) {
    const int id = nextId_++;
    listeners_.emplace_back(id, std::move(fn));
    return id;
}

void DailyRewardEvent::RemoveListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void DailyRewardEvent::Invoke(int32_t day) const {
    // A copy: a listener may add or remove listeners.
    const auto listeners = listeners_;
    for (const auto& [id, fn] : listeners) fn(day);
}

DailyRewards& DailyRewards::Get() {
    if (DailyRewards* live = instance.Get()) return *live;
    Log::Info("DailyRewards: none in the scene; one is made, with no prizes.");
    GameObject& holder = World::Current().CreateObject("DailyRewards");
    DailyRewards& made = holder.AddComponent<DailyRewards>();
    return made;
}

void DailyRewards::OnCreate() {
    if (instance && instance.Get() != this) {
        // The one made first keeps the clock and the listeners.
        duplicate_ = true;
        World::Current().Destroy(*this);
        return;
    }
    instance = *this;
    World::Current().DontDestroyOnLoad(gameObject());
}

void DailyRewards::OnDestroy() {
    if (!duplicate_ && instance.Get() == this) instance.Reset();
}

void DailyRewards::OnUpdate() {
    if (duplicate_ || !clockSet_) return;
    // In double and with a little slack: sixty frames of 1/60 s in float fall just short of 1.
    tick_ += gameObject().world().deltaTime();
    if (tick_ + kTickSlack >= 1.0) {
        Keep(clock_ + std::chrono::seconds{1});
        tick_ = 0.0;
    }
}

void DailyRewards::SetClock(LocalDateTime at) {
    Keep(at);
    clockSet_ = true;
    tick_ = 0.0;
}

void DailyRewards::AdvanceClock(Ticks by) {
    if (!clockSet_) SetClock(LocalClock::Get().Now());
    Keep(clock_ + by);
}

void DailyRewards::Keep(LocalDateTime at) {
    // A claim stored at a time its text cannot say would read back as no claim, and pay again.
    clock_ = at.Storable();
    if ((clock_.utc != at.utc || clock_.offset != at.offset) && !warnedClock_) {
        warnedClock_ = true;
        Log::Warning("DailyRewards: the clock " + at.ToIso8601() +
                     " cannot be stored; it is held at " + clock_.ToIso8601() + ".");
    }
}

void DailyRewards::CheckRewards() {
    if (!clockSet_) SetClock(LocalClock::Get().Now());
    const int32_t count = static_cast<int32_t>(rewards.size());
    lastReward = Prefs::GetInt(LastRewardKey, 0);
    // A value of another kind reads as the default (it is 0 and 1 at once).
    if (lastReward == 0 && Prefs::GetInt(LastRewardKey, 1) == 1 && Prefs::HasKey(LastRewardKey) &&
        !warnedKind_) {
        warnedKind_ = true;
        Log::Warning(
            "DailyRewards: the stored last claimed day is not a number; the run of days "
            "starts again.");
    }
    if (lastReward < 0 || lastReward > count) {
        // No day of this list: the next one would be no day either (or overflow).
        if (lastReward != warnedDay_) {
            warnedDay_ = lastReward;
            Log::Warning("DailyRewards: the stored last claimed day " + std::to_string(lastReward) +
                         " is not a day of the " + std::to_string(count) +
                         "-day list; the run of days starts again.");
        }
        lastReward = 0;
    }
    const std::string text = Prefs::GetString(LastRewardTimeKey, "");
    if (text.empty()) {
        if (Prefs::GetString(LastRewardTimeKey, "?") == "?" && Prefs::HasKey(LastRewardTimeKey) &&
            !warnedKind_) {
            warnedKind_ = true;
            Log::Warning(
                "DailyRewards: the stored last claim time is not a text; counted as no "
                "claim.");
        }
        availableReward = 1;
        return;
    }
    const std::optional<LocalDateTime> read = LocalDateTime::ParseIso8601(text);
    if (!read) {
        if (text != warnedText_) {
            warnedText_ = text;
            Log::Warning("DailyRewards: the stored last claim time \"" + text +
                         "\" is not a date; counted as no claim.");
        }
        availableReward = 1;
        return;
    }
    lastRewardTime = *read;
    double elapsedHours = static_cast<double>((clock_ - lastRewardTime).count()) / kTicksPerHour;
    if (elapsedHours < 0.0) {
        // A clock set back must not open new days: no time has passed since the claim.
        if (text != warnedBehind_) {
            warnedBehind_ = text;
            Log::Info("DailyRewards: the clock is behind the last claim (" + text +
                      "); no time counts as passed.");
        }
        elapsedHours = 0.0;
    }
    const double days = std::floor(elapsedHours / 24.0);
    if (days < 1.0) {
        availableReward = 0;
    } else if (days < 2.0) {
        if (lastReward == count) {
            availableReward = 1;
            lastReward = 0;
        } else {
            availableReward = lastReward + 1;
        }
    } else {
        availableReward = 1;
        lastReward = 0;
    }
}

void DailyRewards::ClaimPrize(int32_t day) {
    if (day == availableReward) {
        // What the listeners pay and the claim that pays it are committed together, at once: a
        // kill between two commits would pay the same day again at the next launch.
        OneCommit claim;
        // A listener that throws ends the claim here: nothing stored, no check.
        onClaimPrize.Invoke(day);
        Prefs::SetInt(LastRewardKey, day);
        Prefs::SetString(LastRewardTimeKey, clock_.ToIso8601());
    } else if (day <= lastReward) {
        onPrizeAlreadyClaimed.Invoke(day);
    }
    CheckRewards();
}

void DailyRewards::Reset() {
    Prefs::DeleteKey(LastRewardTimeKey);
    Prefs::DeleteKey(LastRewardKey);
    Prefs::Save();
}

void DailyRewardTile::Refresh() {
    if (GameObject* today = availableMark.Get()) today->SetActive(available);
    GameObject* mark = claimedMark.Get();
    if (!mark) return;
    if (available) mark->SetActive(false);
    if (claimed) mark->SetActive(true);
}

}  // namespace platform
