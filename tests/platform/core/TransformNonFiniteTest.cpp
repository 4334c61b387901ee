// Writes of positions, rotations and scales that are not finite are refused: the old value stays,
// one error line says so, and a write repeated every frame is counted, not logged each time.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/Transform.hpp"
#include "tests/support/TestWorld.hpp"

namespace {

using namespace platform;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct BadWrite {
    const char* name;
    std::function<void(Transform&)> write;
};

TEST(TransformNonFinite, EveryWriteThatIsNotFiniteIsRefusedWithOneLine) {
    const std::vector<BadWrite> writes = {
        {"SetPosition NaN",
         [](Transform& t) {
             t.SetPosition({kNaN, 0, 0});
         }},
        {"SetLocalPosition inf",
         [](Transform& t) {
             t.SetLocalPosition({0, kInf, 0});
         }},
        {"Translate NaN",
         [](Transform& t) {
             t.Translate({0, 0, kNaN});
         }},
        {"SetRotation NaN", [](Transform& t) { t.SetRotation(glm::quat(kNaN, 0, 0, 0)); }},
        {"SetLocalRotation inf",
         [](Transform& t) { t.SetLocalRotation(glm::quat(1, kInf, 0, 0)); }},
        {"SetEulerAngles NaN",
         [](Transform& t) {
             t.SetEulerAngles({0, kNaN, 0});
         }},
        {"Rotate inf",
         [](Transform& t) {
             t.Rotate({kInf, 0, 0});
         }},
        {"LookAt NaN",
         [](Transform& t) {
             t.LookAt({kNaN, 1, 1});
         }},
        {"SetLocalScale inf",
         [](Transform& t) {
             t.SetLocalScale({1, -kInf, 1});
         }},
        {"SetLocalScale NaN",
         [](Transform& t) {
             t.SetLocalScale({kNaN, 1, 1});
         }},
        // Both halves or neither: a good position does not go through with a bad rotation.
        {"SetPositionAndRotation",
         [](Transform& t) {
             t.SetPositionAndRotation({9, 9, 9}, glm::quat(kNaN, kNaN, kNaN, kNaN));
         }},
    };
    for (const BadWrite& w : writes) {
        SCOPED_TRACE(w.name);
        testing_support::TestWorld tw(0.02f);
        GameObject& parent = testing_support::MakeObject("Parent");
        GameObject& o = testing_support::MakeObject("Dino", &parent.transform());
        Transform& t = o.transform();
        t.SetLocalPosition({1, 2, 3});
        t.SetLocalRotation(glm::angleAxis(0.5f, glm::vec3(0, 1, 0)));
        t.SetLocalScale({2, 2, 2});
        const glm::vec3 p = t.position(), s = t.localScale();
        const glm::quat r = t.rotation();
        const uint64_t version = t.version();
        LogCapture log;
        w.write(t);
        EXPECT_EQ(t.position(), p);
        EXPECT_EQ(t.rotation(), r);
        EXPECT_EQ(t.localScale(), s);
        EXPECT_EQ(t.version(), version);  // nothing moved, so nothing resyncs
        const auto errors = log.Texts(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("Transform of Dino: refused a "), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("not finite"), std::string::npos) << errors[0];
        EXPECT_EQ(log.Lines().size(), 1u);
        // A good write afterwards goes through.
        t.SetPosition({4, 5, 6});
        EXPECT_NEAR(glm::distance(t.position(), glm::vec3(4, 5, 6)), 0.f, 1e-5f);
    }
}

// Writes a NaN position in every frame while `on`.
class BadMover : public Component {
  public:
    bool on = true;
    void OnUpdate() override {
        if (on) transform().SetPosition({kNaN, 0, 0});
    }
};

TEST(TransformNonFinite, AWriteRepeatedEveryFrameLogsOnceThenACountEachSecond) {
    testing_support::TestWorld tw(0.02f);
    LogCapture log;
    GameObject& o = testing_support::MakeObject("Dino");
    auto& mover = o.AddComponent<BadMover>();
    tw.Frames(150);  // 3 s
    const auto during = log.Texts(LogLevel::Error);
    ASSERT_EQ(during.size(), 3u);  // the first, then a count at about 1 s and 2 s
    EXPECT_EQ(during[0].find("Transform of Dino: refused a position"), 0u) << during[0];
    mover.on = false;
    tw.Frames(60);  // it stops: one last count
    const auto lines = log.Texts(LogLevel::Error);
    ASSERT_EQ(lines.size(), 4u);
    // Every refused write is in the first line or a count.
    unsigned long long total = 1;
    for (size_t i = 1; i < lines.size(); ++i) {
        const size_t at = lines[i].find(" (repeated ");
        ASSERT_NE(at, std::string::npos) << lines[i];
        EXPECT_EQ(lines[i].substr(0, at), lines[0]);
        total += std::stoull(lines[i].substr(at + 11));
    }
    EXPECT_EQ(total, 150u);
    EXPECT_EQ(o.transform().position(), glm::vec3(0.f));
}

}  // namespace
