// A list of items read back in creation order, with amortised O(1) add and remove.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace platform {

inline constexpr uint32_t kNoListSlot = UINT32_MAX;

// Removals leave holes that are swept out in bulk; an item added out of creation order (an old
// object given a tag) is sorted in at the next read, so writes never shift the list. Each item
// keeps its own slot field, which the list rewrites whenever the entry moves.
template <class T>
class CreationOrderList {
  public:
    struct Entry {
        uint64_t rank;  // creation order; equal ranks keep no particular order
        T* item;        // null once removed
        uint32_t* slot;
    };

    void Add(T& item, uint64_t rank, uint32_t& slot) {
        if (slot != kNoListSlot) return;
        if (sorted_ == entries_.size() && (entries_.empty() || entries_.back().rank <= rank))
            ++sorted_;
        slot = static_cast<uint32_t>(entries_.size());
        entries_.push_back({rank, &item, &slot});
        ++live_;
    }

    void Remove(uint32_t& slot) {
        if (slot == kNoListSlot) return;
        if (slot >= entries_.size() || entries_[slot].slot != &slot) {
            slot = kNoListSlot;  // not ours: nothing to take out
            return;
        }
        entries_[slot].item = nullptr;
        slot = kNoListSlot;
        --live_;
        while (!entries_.empty() && !entries_.back().item) entries_.pop_back();
        sorted_ = std::min(sorted_, entries_.size());
        head_ = std::min(head_, entries_.size());
        if (entries_.size() - live_ > std::max<size_t>(live_, 16)) Sweep();
    }

    size_t size() const { return live_; }

    // The first entry in creation order whose item passes, looking only below a rank.
    template <class P>
    const Entry* FindFirst(P&& passes, uint64_t belowRank = UINT64_MAX) const {
        Settle();
        while (head_ < entries_.size() && !entries_[head_].item) ++head_;
        for (size_t i = head_; i < entries_.size(); ++i) {
            const Entry& e = entries_[i];
            if (e.rank >= belowRank) return nullptr;
            if (e.item && passes(*e.item)) return &e;
        }
        return nullptr;
    }

    template <class F>
    void ForEach(F&& f) const {
        Settle();
        for (size_t i = head_; i < entries_.size(); ++i)
            if (entries_[i].item) f(*entries_[i].item);
    }

  private:
    static bool Before(const Entry& a, const Entry& b) { return a.rank < b.rank; }

    // Puts the entries added out of order in their places.
    void Settle() const {
        if (sorted_ == entries_.size()) return;
        const auto mid = entries_.begin() + static_cast<std::ptrdiff_t>(sorted_);
        std::sort(mid, entries_.end(), Before);
        if (sorted_ > 0 && Before(*mid, *(mid - 1))) {
            // Merged through a kept buffer: std::inplace_merge would allocate on every call.
            scratch_.clear();
            scratch_.reserve(entries_.size());
            std::merge(entries_.begin(), mid, mid, entries_.end(), std::back_inserter(scratch_),
                       Before);
            entries_.swap(scratch_);
            scratch_.clear();
        }
        sorted_ = entries_.size();
        Sweep();
    }

    // Drops the holes, keeping the order, and tells each moved item its new slot.
    void Sweep() const {
        size_t out = 0, sorted = 0;
        for (size_t i = 0; i < entries_.size(); ++i) {
            const Entry e = entries_[i];
            if (!e.item) continue;
            *e.slot = static_cast<uint32_t>(out);
            entries_[out++] = e;
            if (i < sorted_) sorted = out;
        }
        entries_.resize(out);
        sorted_ = sorted;
        head_ = 0;
    }

    // Reads reorder lazily, so the storage is mutable behind const finds.
    mutable std::vector<Entry> entries_;
    mutable std::vector<Entry> scratch_;
    mutable size_t sorted_ = 0;  // entries_[0, sorted_) are in creation order
    mutable size_t head_ = 0;    // entries before it are all holes
    size_t live_ = 0;
};

}  // namespace platform
