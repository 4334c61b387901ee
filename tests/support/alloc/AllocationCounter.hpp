// Counts heap allocations made while a counter is armed (global operator new is replaced).
#pragma once

#include <atomic>
#include <cstddef>

namespace testing_support {

inline std::atomic<bool> gCounting{false};
inline std::atomic<size_t> gAllocations{0};

// Allocations between construction and count().
class AllocationCounter {
  public:
    AllocationCounter() {
        gAllocations = 0;
        gCounting = true;
    }
    ~AllocationCounter() { gCounting = false; }
    size_t count() const { return gAllocations; }
};

}  // namespace testing_support
