#include <gtest/gtest.h>

#include "platform/core/World.hpp"
#include "tests/support/TestWorld.hpp"

using namespace platform;
using testing_support::TestWorld;

namespace {

// Component is not the first base, so its part sits at an offset inside the object.
struct Tally {
    virtual ~Tally() = default;
    int count = 0;
};
class Scored : public Tally, public Component {};
class Plain : public Component {};

TEST(RefTest, HandlesOfBaseAndDerivedTypesCompareByObject) {
    TestWorld tw;
    auto& o = testing_support::MakeObject();
    auto& scored = o.AddComponent<Scored>();
    auto& plain = o.AddComponent<Plain>();
    ASSERT_NE(static_cast<const void*>(static_cast<Component*>(&scored)),
              static_cast<const void*>(&scored));
    const Ref<Scored> derived(scored);
    const Ref<Component> base(scored);
    const Ref<Object> object(scored);
    EXPECT_TRUE(base == derived);
    EXPECT_TRUE(derived == base);
    EXPECT_TRUE(object == derived);
    EXPECT_FALSE(base != derived);
    EXPECT_TRUE(base == &scored);
    EXPECT_FALSE(Ref<Component>(plain) == derived);
    EXPECT_FALSE(Ref<Plain>(plain) == derived);  // unrelated types: never the same object
    tw->Destroy(o);
    tw.Frame();
    EXPECT_TRUE(base == derived);  // both empty
    EXPECT_TRUE(derived == nullptr);
}

}  // namespace
