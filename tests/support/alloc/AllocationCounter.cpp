/*
 * Replaces the global new and delete with malloc and free, so that an allocation made through new
 * can be counted. Each new form goes through Allocate, which raises gAllocations only while
 * gCounting is set, and each delete form simply frees.
 */
#include "tests/support/alloc/AllocationCounter.hpp"

#include <cstdlib>
#include <new>

// Every plain form is replaced, so new and delete always pair up (sanitizers check that).
namespace {
void* Allocate(std::size_t size) noexcept {
    // Counted before malloc runs, so a failed request counts too.
    if (testing_support::gCounting) ++testing_support::gAllocations;
    // malloc(0) may return null, which the callers would take for exhausted memory, so an empty
    // request asks for one byte.
    return std::malloc(size ? size : 1);
}
}  // namespace

void* operator new(std::size_t size) {
    // The throwing forms turn null into bad_alloc; the nothrow forms below pass the null on.
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
