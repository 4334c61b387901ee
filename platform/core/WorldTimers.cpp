// Call-by-name timers: Invoke with a delay or a repeat, cancelling, and firing what is due.
#include "platform/core/World.hpp"

#include <algorithm>
#include <string>

namespace platform {

void World::AddTimer(Component& owner, std::string_view name, float delay, float repeat) {
    const MessageEntry* entry = owner.type().messages.Find(name);
    if (!entry) {
        UnknownOperation(&owner, name, "Invoke: ", nullptr);
        return;
    }
    Timer t{time_ + std::max(0.f, delay),
            ++timerSeq_,
            frame_,
            Ref<Component>(owner),
            entry,
            std::string(name),
            repeat};
    InsertTimer(std::move(t));
}

void World::CancelTimers(const Component& owner, std::string_view name, bool all) {
    for (auto* list : {&timers_, &firing_})
        for (auto& t : *list)
            if (t.owner.Get() == &owner && (all || t.name == name)) t.cancelled = true;
}

bool World::HasTimer(const Component& owner, std::string_view name) const {
    for (auto& t : timers_)
        if (!t.cancelled && t.owner.Get() == &owner && t.name == name) return true;
    return false;
}

void World::RunTimers() {
    // Fire what is due, in due order; a timer set in this frame waits for the next one.
    firing_.clear();
    size_t kept = 0;
    for (size_t i = 0; i < timers_.size(); ++i) {
        Timer& t = timers_[i];
        if (t.cancelled || !t.owner) continue;
        if (t.due <= time_ + 1e-9 && t.setFrame < frame_) {
            firing_.push_back(std::move(t));
        } else {
            // A self-move would empty a long name.
            if (kept != i) timers_[kept] = std::move(t);
            ++kept;
        }
    }
    timers_.resize(kept);
    for (size_t i = 0; i < firing_.size(); ++i) {
        if (firing_[i].cancelled) continue;  // cancelled by an earlier timer of this pass
        Component* c = firing_[i].owner.Get();
        if (!c) continue;
        if (firing_[i].repeat > 0.f) {
            Timer again = firing_[i];
            again.due += again.repeat;
            again.seq = ++timerSeq_;
            again.setFrame = frame_;
            InsertTimer(std::move(again));
        }
        const std::string name = firing_[i].name;  // firing_ may move while the operation runs
        CallOperation(*c, name, MessageArg{});
    }
    firing_.clear();
}

void World::InsertTimer(Timer t) {
    auto pos =
        std::upper_bound(timers_.begin(), timers_.end(), t, [](const Timer& a, const Timer& b) {
            return a.due < b.due || (a.due == b.due && a.seq < b.seq);
        });
    timers_.insert(pos, std::move(t));
}

}  // namespace platform
