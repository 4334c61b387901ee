/*
 * Gives each test a world of its own: the constructor makes an empty temp folder, then the world,
 * then seeds the shared generator, so random draws repeat from run to run. Seconds steps that
 * world through Frame, and MakeObject adds to whichever world is current.
 */
#include "tests/support/TestWorld.hpp"

#include <unistd.h>

#include <atomic>

namespace testing_support {
namespace {
// The process id keeps parallel test runs apart and the counter keeps worlds within one run apart;
// a leftover folder of the same name is emptied first.
std::filesystem::path FreshDir() {
    static std::atomic<int> counter{0};
    auto dir = std::filesystem::temp_directory_path() /
               ("dinogame-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}
}  // namespace

TestWorld::TestWorld(float frameTime, uint64_t seed)
    : dataDir_(FreshDir()), world_(std::make_unique<platform::World>()), frameTime_(frameTime) {
    platform::Random::InitState(seed);
}

TestWorld::~TestWorld() {
    // The world goes before its folder, so nothing in it can still be using the files. The
    // error_code overload reports failure without throwing from the destructor.
    world_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
}

void TestWorld::Seconds(float seconds) {
    // The small slack absorbs rounding in the summed frame times, which could otherwise cost one
    // extra frame.
    const double end = world_->timeAsDouble() + seconds - 1e-7;
    while (world_->timeAsDouble() < end) Frame();
}

platform::GameObject& MakeObject(const std::string& name, platform::Transform* parent) {
    return platform::World::Current().CreateObject(name, parent);
}

}  // namespace testing_support
