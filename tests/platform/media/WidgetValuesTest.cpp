/*
 * Checks that fill amount, group alpha and listener volume stay between 0 and 1, and how long a
 * changed ambient light lasts. The light and the listener volume are reached through static calls,
 * so the tests also guard against values leaking from one scene, world or test into the next.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/audio/AudioListener.hpp"
#include "platform/render/RenderSettings.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "tests/support/TestWorld.hpp"

using platform::Color;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(WidgetValues, FillAlphaAndVolumeAreLimitedToUnitRange) {
    testing_support::TestWorld tw;
    auto& go = testing_support::MakeObject("hud");
    auto& image = go.AddComponent<platform::Image>();
    auto& group = go.AddComponent<platform::CanvasGroup>();
    struct Case {
        float in, out;
    };
    for (Case c : {Case{-0.5f, 0.f}, Case{0.3f, 0.3f}, Case{4.f, 1.f}, Case{kNaN, 1.f}}) {
        // Starting from 1 gives the NaN case its meaning: the expected 1 is the earlier value,
        // kept.
        image.SetFillAmount(1.f);
        image.SetFillAmount(c.in);
        EXPECT_FLOAT_EQ(image.fillAmount(), c.out) << c.in;
        group.SetAlpha(1.f);
        group.SetAlpha(c.in);
        EXPECT_FLOAT_EQ(group.alpha(), c.out) << c.in;
        platform::AudioListener::SetVolume(1.f);
        platform::AudioListener::SetVolume(c.in);
        EXPECT_FLOAT_EQ(platform::AudioListener::volume(), c.out) << c.in;
    }
    // Puts the static volume back to full for whatever runs next in the process.
    platform::AudioListener::SetVolume(1.f);
}

TEST(WidgetValues, AmbientLightBelongsToItsWorldAndScene) {
    const Color dark{0.f, 0.f, 0.f, 1.f};
    {
        // The inner block ends this world before the fresh one is made.
        testing_support::TestWorld tw;
        EXPECT_EQ(platform::RenderSettings::ambientLight(),
                  platform::RenderSettings::kDefaultAmbientLight);
        tw->RegisterScene(0, "a", [](platform::World&) {});
        tw->RegisterScene(1, "b", [&](platform::World&) {
            // The next scene's builder sees the default, not what the last scene left.
            EXPECT_EQ(platform::RenderSettings::ambientLight(),
                      platform::RenderSettings::kDefaultAmbientLight);
        });
        tw->LoadSceneNow(0);
        platform::RenderSettings::SetAmbientLight(dark);
        EXPECT_EQ(platform::RenderSettings::ambientLight(), dark);
        tw->LoadSceneNow(1);
        // Darkened again so the world closes with a changed light, which the fresh world must not
        // inherit.
        platform::RenderSettings::SetAmbientLight(dark);
    }
    testing_support::TestWorld fresh;
    EXPECT_EQ(platform::RenderSettings::ambientLight(),
              platform::RenderSettings::kDefaultAmbientLight);
}

}  // namespace
