// A run of the main scene: the peak memory of a whole headless run, the cost of one frame of the
// level in play (every population at its total under the hunting autoplay: the animals' AI, the
// navigation crowd, physics, the radar and the HUD) beside its floor (what Bullet and Detour
// alone cost for the same bodies and agents), and the level's navigation mesh build.
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <sys/resource.h>

#include <array>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/AutoPlay.hpp"
#include "app/Runner.hpp"
#include "data/Scenes.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/World.hpp"
#include "platform/nav/NavMesh.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/storage/Prefs.hpp"
#include "platform/storage/StorageModule.hpp"
#include "player/HungerManger.hpp"
#include "player/PlayerSpawner.hpp"
#include "state/PlayerManager.hpp"
#include "world/DinoSpawner.hpp"

namespace {

constexpr float kFrame = 1.f / 60.f;

double PeakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

std::filesystem::path FreshDir(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Registered first, so the process's peak is this run's and not the frame benchmark's.
void BM_HeadlessRunPeakMemory(benchmark::State& state) {
    platform::Log::SetStderrLevel(platform::LogLevel::Error);
    const auto dir = FreshDir("dinogame-bench-run");
    const double before = PeakMiB();
    int code = 0;
    for (auto _ : state) {
        app::Options o;
        o.headless = true;
        o.dataDir = dir;
        std::ostringstream out;
        code = app::Run(o, out);
        benchmark::DoNotOptimize(out);
    }
    state.counters["peak_rss_MiB"] = PeakMiB();
    state.counters["peak_before_run_MiB"] = before;
    if (code != 0) state.SkipWithError("the run did not end cleanly");
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HeadlessRunPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// The main scene with dinosaur `index` in play, its level populated and its meter out of the
// way, so the run is played, not ended, however long it is measured.
struct InPlay {
    explicit InPlay(int index) : dir(FreshDir("dinogame-bench-frame")) {
        platform::Log::SetStderrLevel(platform::LogLevel::Error);
        platform::Prefs::Open(dir / platform::Prefs::kFileName);
        platform::Random::InitState(1);
        world = std::make_unique<platform::World>();
        world->Module<platform::StorageModule>();
        game::data::RegisterScenes(*world);
        world->LoadSceneNow(game::data::kMainScene);
        autoplay = std::make_unique<app::AutoPlay>(*world, 1);
        game::PlayerManager::instance->SetPlayerLevel(index);
        world->Frame(kFrame);
        game::data::PressPlay(*world);
        for (int i = 0; i < 120; ++i) Step();
        game::HungerManger::instance->isHungerRequired = false;
    }
    ~InPlay() {
        autoplay.reset();
        world.reset();
        platform::Prefs::Close();
        std::filesystem::remove_all(dir);
    }
    void Step() {
        autoplay->BeforeFrame();
        world->Frame(kFrame);
    }
    // A measured frame; not inlined, so a profiler can collect the measured frames alone.
    [[gnu::noinline]] void Frame() { Step(); }
    bool Populated() const {
        const game::DinoSpawner* s = game::DinoSpawner::instance.Get();
        return game::PlayerSpawner::instance && game::PlayerSpawner::instance->currentPlayer && s &&
               s->AllayDinos == s->TotalAllayDinos && s->EnemyDinos == s->TotalEnemyDinos;
    }

    std::filesystem::path dir;
    std::unique_ptr<platform::World> world;
    std::unique_ptr<app::AutoPlay> autoplay;
};

void BM_MainSceneFrameInPlay(benchmark::State& state) {
    InPlay play(static_cast<int>(state.range(0)));
    if (!play.Populated()) state.SkipWithError("the level is not in play at its totals");
    auto& mesh = play.world->Module<platform::NavMesh>();
    for (auto _ : state) play.Frame();
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["objects"] = static_cast<double>(play.world->objectCount());
    state.counters["animals"] = static_cast<double>(mesh.agentCount());
    state.counters["targets"] = static_cast<double>(play.autoplay->counts().targets);
    state.counters["nav_build_ms"] = mesh.lastBuildMilliseconds();
}
// Dinosaur 0 (the smallest level) and 11 (the largest). The frame and its floor play the same
// 100 s of the game, so the two see the same states.
constexpr int kMeasuredFrames = 6000;
BENCHMARK(BM_MainSceneFrameInPlay)
    ->Arg(0)
    ->Arg(11)
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMicrosecond);

// The level's floor: the level's own Bullet objects in a bare Bullet world and its agents in a
// bare Detour crowd, following the game as it plays. Each frame the game runs untimed; then
// the bare world is given the poses the level's objects reached and steps as often as the game
// did, and the bare crowd gets the same move targets and updates as often. Only that is timed.
class BareLevel {
  public:
    BareLevel(platform::PhysicsWorld& physics, platform::NavMesh& nav)
        : real_(physics.collisionWorld()) {
        world_.setGravity(btVector3(0, 0, 0));
        // The cheapest correct replay: only what moved gets its box refreshed.
        world_.setForceUpdateAllAabbs(false);
        realCrowd_ = nav.detourCrowd();
        if (realCrowd_ && nav.detourMesh()) {
            crowd_ = dtAllocCrowd();
            crowd_->init(realCrowd_->getAgentCount(), realCrowd_->getQueryHalfExtents()[0] * 0.5f,
                         nav.detourMesh());
            crowd_->setObstacleAvoidanceParams(0, realCrowd_->getObstacleAvoidanceParams(0));
            bareSlot_.assign(size_t(realCrowd_->getAgentCount()), -1);
        }
    }
    ~BareLevel() {
        for (auto& [key, m] : mirrors_) Drop(m);
        dtFreeCrowd(crowd_);
    }
    BareLevel(const BareLevel&) = delete;
    BareLevel& operator=(const BareLevel&) = delete;

    // Untimed: matches the bare world's objects and agents to the level's and notes what the
    // timed part has to hand over.
    void Follow(int steps) {
        steps_ = steps;
        moved_.clear();
        ++generation_;
        const btCollisionObjectArray& objects = real_.getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i) {
            const btCollisionObject* r = objects[i];
            Mirror& m = mirrors_[r];
            if (m.object && m.shapeSeen != r->getCollisionShape()) Drop(m);
            if (!m.object) Add(m, *r);
            m.generation = generation_;
            const btTransform& t = r->getWorldTransform();
            const btRigidBody* rb = btRigidBody::upcast(r);
            const bool dynamic = rb && rb->getInvMass() > 0;
            if (dynamic || !(t == m.pose)) {
                m.pose = t;
                moved_.push_back({m.object.get(), t,
                                  dynamic ? rb->getLinearVelocity() : btVector3(),
                                  dynamic ? rb->getAngularVelocity() : btVector3()});
            }
        }
        for (auto it = mirrors_.begin(); it != mirrors_.end();) {
            if (it->second.generation != generation_) {
                Drop(it->second);
                it = mirrors_.erase(it);
            } else {
                ++it;
            }
        }
        targets_.clear();
        params_.clear();
        if (!crowd_) return;
        for (int i = 0; i < realCrowd_->getAgentCount(); ++i) {
            const dtCrowdAgent* r = realCrowd_->getAgent(i);
            int& bare = bareSlot_[size_t(i)];
            if (!r->active) {
                if (bare >= 0) crowd_->removeAgent(bare);
                bare = -1;
                continue;
            }
            if (bare < 0) {
                bare = crowd_->addAgent(r->npos, &r->params);
                if (bare < 0) continue;
                lastRef_.resize(size_t(realCrowd_->getAgentCount()), 0);
                lastRef_[size_t(i)] = 0;
            }
            const dtCrowdAgent* b = crowd_->getAgent(bare);
            if (std::memcmp(&b->params, &r->params, sizeof r->params) != 0)
                params_.push_back({bare, r->params});
            const dtPolyRef want = r->targetState == DT_CROWDAGENT_TARGET_NONE ||
                                           r->targetState == DT_CROWDAGENT_TARGET_FAILED
                                       ? 0
                                       : r->targetRef;
            if (want != lastRef_[size_t(i)] ||
                (want && dtVdist2DSqr(r->targetPos, lastTarget_[size_t(i)].data()) > 1e-4f)) {
                lastRef_[size_t(i)] = want;
                lastTarget_.resize(lastRef_.size());
                std::memcpy(lastTarget_[size_t(i)].data(), r->targetPos, sizeof(float) * 3);
                targets_.push_back(
                    {bare, want, {r->targetPos[0], r->targetPos[1], r->targetPos[2]}});
            }
        }
    }

    // Timed: what a program with only Bullet and Detour would do for this frame.
    void Frame() {
        for (const Moved& m : moved_) {
            m.object->setWorldTransform(m.pose);
            if (btRigidBody* rb = btRigidBody::upcast(m.object)) {
                rb->setInterpolationWorldTransform(m.pose);
                if (rb->getInvMass() > 0) {
                    rb->setLinearVelocity(m.linear);
                    rb->setAngularVelocity(m.angular);
                }
            }
            world_.updateSingleAabb(m.object);
        }
        if (crowd_) {
            for (const Params& p : params_) crowd_->updateAgentParameters(p.slot, &p.params);
            for (const Target& t : targets_) {
                if (t.ref)
                    crowd_->requestMoveTarget(t.slot, t.ref, t.pos);
                else
                    crowd_->resetMoveTarget(t.slot);
            }
        }
        for (int i = 0; i < steps_; ++i) {
            world_.stepSimulation(platform::World::kFixedDeltaTime, 0);
            if (crowd_) crowd_->update(platform::World::kFixedDeltaTime, nullptr);
        }
    }

    size_t objects() const { return mirrors_.size(); }

  private:
    struct Mirror {
        std::unique_ptr<btCollisionObject> object;
        std::vector<std::unique_ptr<btCollisionShape>> shapes;  // clones the object owns
        const btCollisionShape* shapeSeen = nullptr;
        btTransform pose;
        uint64_t generation = 0;
    };
    struct Moved {
        btCollisionObject* object;
        btTransform pose;
        btVector3 linear, angular;
    };
    struct Params {
        int slot;
        dtCrowdAgentParams params;
    };
    struct Target {
        int slot;
        dtPolyRef ref;
        float pos[3];
    };

    // Moving shapes are copied (their objects come and go with the game); the level's static
    // ground (terrain, meshes) stays for the scene and is shared.
    btCollisionShape* Clone(const btCollisionShape& s, Mirror& m) {
        std::unique_ptr<btCollisionShape> c;
        switch (s.getShapeType()) {
            case BOX_SHAPE_PROXYTYPE:
                c = std::make_unique<btBoxShape>(
                    static_cast<const btBoxShape&>(s).getHalfExtentsWithMargin());
                break;
            case SPHERE_SHAPE_PROXYTYPE:
                c = std::make_unique<btSphereShape>(
                    static_cast<const btSphereShape&>(s).getRadius());
                break;
            case CAPSULE_SHAPE_PROXYTYPE: {
                const auto& cap = static_cast<const btCapsuleShape&>(s);
                const btScalar r = cap.getRadius(), h = 2 * cap.getHalfHeight();
                if (cap.getUpAxis() == 0)
                    c = std::make_unique<btCapsuleShapeX>(r, h);
                else if (cap.getUpAxis() == 2)
                    c = std::make_unique<btCapsuleShapeZ>(r, h);
                else
                    c = std::make_unique<btCapsuleShape>(r, h);
                break;
            }
            case COMPOUND_SHAPE_PROXYTYPE: {
                const auto& from = static_cast<const btCompoundShape&>(s);
                auto to = std::make_unique<btCompoundShape>();
                for (int i = 0; i < from.getNumChildShapes(); ++i)
                    to->addChildShape(from.getChildTransform(i), Clone(*from.getChildShape(i), m));
                c = std::move(to);
                break;
            }
            default:
                return const_cast<btCollisionShape*>(&s);
        }
        c->setMargin(s.getMargin());
        m.shapes.push_back(std::move(c));
        return m.shapes.back().get();
    }

    void Add(Mirror& m, const btCollisionObject& r) {
        m.shapeSeen = r.getCollisionShape();
        btCollisionShape* shape = Clone(*r.getCollisionShape(), m);
        const int group = r.getBroadphaseHandle()->m_collisionFilterGroup;
        const int mask = r.getBroadphaseHandle()->m_collisionFilterMask;
        if (const btRigidBody* rb = btRigidBody::upcast(&r)) {
            const btScalar mass = rb->getInvMass() > 0 ? 1 / rb->getInvMass() : 0;
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape,
                                                          rb->getLocalInertia());
            info.m_startWorldTransform = r.getWorldTransform();
            info.m_linearDamping = rb->getLinearDamping();
            info.m_angularDamping = rb->getAngularDamping();
            auto body = std::make_unique<btRigidBody>(info);
            body->setCollisionFlags(r.getCollisionFlags());
            body->setActivationState(r.getActivationState());
            body->setLinearFactor(rb->getLinearFactor());
            body->setAngularFactor(rb->getAngularFactor());
            world_.addRigidBody(body.get(), group, mask);
            m.object = std::move(body);
        } else {
            auto object = std::make_unique<btCollisionObject>();
            object->setCollisionShape(shape);
            object->setWorldTransform(r.getWorldTransform());
            object->setCollisionFlags(r.getCollisionFlags());
            object->setActivationState(r.getActivationState());
            world_.addCollisionObject(object.get(), group, mask);
            m.object = std::move(object);
        }
        m.pose = r.getWorldTransform();
    }

    void Drop(Mirror& m) {
        if (!m.object) return;
        if (btRigidBody* rb = btRigidBody::upcast(m.object.get()))
            world_.removeRigidBody(rb);
        else
            world_.removeCollisionObject(m.object.get());
        m.object.reset();
        m.shapes.clear();
    }

    btCollisionWorld& real_;
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
    std::unordered_map<const btCollisionObject*, Mirror> mirrors_;
    std::vector<Moved> moved_;
    uint64_t generation_ = 0;
    int steps_ = 0;

    dtCrowd* realCrowd_ = nullptr;
    dtCrowd* crowd_ = nullptr;
    std::vector<int> bareSlot_;  // by the level's crowd slot
    std::vector<dtPolyRef> lastRef_;
    std::vector<std::array<float, 3>> lastTarget_;
    std::vector<Params> params_;
    std::vector<Target> targets_;
};

void BM_MainSceneFloor(benchmark::State& state) {
    InPlay play(static_cast<int>(state.range(0)));
    if (!play.Populated()) state.SkipWithError("the level is not in play at its totals");
    auto& mesh = play.world->Module<platform::NavMesh>();
    BareLevel bare(play.world->Module<platform::PhysicsWorld>(), mesh);
    for (auto _ : state) {
        const uint64_t before = play.world->fixedStepCount();
        play.Step();
        bare.Follow(static_cast<int>(play.world->fixedStepCount() - before));
        const auto t0 = std::chrono::steady_clock::now();
        bare.Frame();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    state.counters["bullet_objects"] = static_cast<double>(bare.objects());
    state.counters["animals"] = static_cast<double>(mesh.agentCount());
}
BENCHMARK(BM_MainSceneFloor)
    ->Arg(0)
    ->Arg(11)
    ->Iterations(kMeasuredFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The level's navigation mesh, built again from its static colliders.
void BM_LevelNavigationBuild(benchmark::State& state) {
    InPlay play(0);
    auto& mesh = play.world->Module<platform::NavMesh>();
    for (auto _ : state) benchmark::DoNotOptimize(mesh.Build());
    state.counters["tiles"] = mesh.tileCount();
    state.counters["polygons"] = mesh.polygonCount();
}
BENCHMARK(BM_LevelNavigationBuild)->Unit(benchmark::kMillisecond);

}  // namespace
