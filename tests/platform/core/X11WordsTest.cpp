// The engine's headers still compile after X11's, whose macros take bare words such as None,
// Bool, Status and Always.
#include <gtest/gtest.h>

#include <type_traits>

// After the test framework (which has a None of its own), before the engine.
#if __has_include(<X11/Xlib.h>)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

#include "platform/core/EngineModule.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/PostQueue.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/RepeatedFault.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/World.hpp"

namespace {

using platform::CallbackBits;

// Scoped: the bits do not leak into the namespace or convert to integers on their own.
static_assert(std::is_enum_v<CallbackBits> && !std::is_convertible_v<CallbackBits, uint32_t>);

struct Updates : platform::Component {
    void OnUpdate() override {}
    void OnLateUpdate() override {}
};

TEST(X11WordsTest, CallbackBitsAreAScopedSetOfFlags) {
    const CallbackBits bits = platform::TypeOf<Updates>().callbacks;
    EXPECT_TRUE(HasAll(bits, CallbackBits::kUpdate | CallbackBits::kLateUpdate));
    EXPECT_FALSE(HasAll(bits, CallbackBits::kFixedUpdate));
    EXPECT_EQ(platform::TypeOf<platform::Component>().callbacks, CallbackBits::kNone);
}

}  // namespace
