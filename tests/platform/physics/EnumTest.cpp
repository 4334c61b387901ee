// The physics enums are scoped: no bare None, Force or Below leaks into a translation unit that
// also sees X11's macros, and flag sets still combine.
#include <gtest/gtest.h>

#include <type_traits>

#include "platform/physics/BulletConvert.hpp"
#include "platform/physics/Physics.hpp"

namespace {

using namespace platform;
using namespace platform::physics_detail;

template <class E>
constexpr bool kScoped = std::is_enum_v<E> && !std::is_convertible_v<E, int>;

static_assert(kScoped<CollisionFlags>);
static_assert(kScoped<ForceMode>);
static_assert(kScoped<ObjectKind>);
static_assert(kScoped<Group>);

TEST(PhysicsEnums, FlagSetsCombineAndTest) {
    CollisionFlags f = CollisionFlags::Sides | CollisionFlags::Below;
    EXPECT_TRUE(HasAny(f, CollisionFlags::Below));
    EXPECT_FALSE(HasAny(f, CollisionFlags::Above));
    f &= ~CollisionFlags::Below;
    EXPECT_EQ(f, CollisionFlags::Sides);
    f |= CollisionFlags::Above;
    EXPECT_EQ(static_cast<int>(f), 3);
    EXPECT_EQ(Bits(kMaskTrigger & Group::Trigger), 0);  // triggers never pair with triggers
    EXPECT_EQ(Bits(kMaskDynamic), 1 | 2 | 4 | 16 | 32);
}

}  // namespace
