/*
 * Runs predators and prey on a flat navigation mesh and checks how they chase, bite, flee, wander,
 * die and cope with bad set-up. Each test builds a Level, places a player and animals, advances
 * simulated time and then reads states, positions and recorded hits. A bite reaches the player as
 * a "DamagePlayer" message that Victim stores, while the bite clip's event reaches the animal's
 * own BiteEnd. Level builds the mesh before any animal is placed, and species values are set
 * before the first frame runs. Randomness comes from the world's seed, so results can be repeated.
 */
#include "platform/ai/AnimalAI.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "platform/anim/Animator.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/nav/NavMesh.hpp"
#include "platform/nav/NavMeshAgent.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "tests/support/TestWorld.hpp"

namespace {

using namespace platform;
using Mode = AnimatorConditionMode;
using testing_support::MakeObject;
using testing_support::TestWorld;

// The player's side of a bite: what the game's health component lists.
class Victim : public Component {
  public:
    // Kept in order of arrival; the number of entries counts the bites, and the values show the
    // damage drawn.
    std::vector<float> hits;
    void DamagePlayer(float d) { hits.push_back(d); }
    // Registers the method under the name by which the bite is sent; without it the bite would
    // find no receiver.
    static void Messages(MessageTable& t) { t.Add("DamagePlayer", &Victim::DamagePlayer); }
};

// Stands in for the game's handler of the bite clip's end.
class BiteEnd : public Component {
  public:
    // Compared with the number of hits to show that bites also played their clip.
    int ends = 0;
    void EndAttack() { ++ends; }
    static void Messages(MessageTable& t) { t.Add("EndAttack", &BiteEnd::EndAttack); }
};

AnimatorState State(std::string name, float length, bool loop,
                    std::vector<AnimatorTransition> transitions = {},
                    std::vector<AnimationEvent> events = {}) {
    AnimatorState s;
    // The name is copied here and moved into the clip on the next line. Swapping the two would
    // read a string that has already been moved from.
    s.name = name;
    s.clip = {std::move(name), length, loop, std::move(events)};
    s.transitions = std::move(transitions);
    return s;
}

// Idle, a bite whose clip ends in "EndAttack", and a death; both reached from any state.
std::shared_ptr<AnimatorController> DinoGraph() {
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {AnimatorParameter::Trigger("Attack"), AnimatorParameter::Trigger("Death")};
    AnimatorTransition back;
    back.destination = "Idle";
    // With an exit time of 1 and no condition, the bite plays to its end and then returns to Idle
    // by itself.
    back.hasExitTime = true;
    back.exitTime = 1.f;
    AnimatorLayer base;
    base.defaultState = "Idle";
    // The bite's event lies at 0.9 of a 0.5 s clip, so it fires 0.45 s in. Die has no transition
    // of its own, so a body stays in that state.
    base.states = {
        State("Idle", 1.f, true),
        State("Bite", 0.5f, false, {back}, {AnimationEvent::AtNormalized(0.9f, "EndAttack")}),
        State("Die", 2.f, false)};
    AnimatorTransition bite;
    bite.destination = "Bite";
    bite.conditions = {{Mode::If, "Attack"}};
    // Lets a new trigger restart the bite even while the previous one is still playing.
    bite.canTransitionToSelf = true;
    AnimatorTransition die;
    die.destination = "Die";
    die.conditions = {{Mode::If, "Death"}};
    base.anyStateTransitions = {die, bite};
    c->layers = {base};
    return c;
}

// The tests' expected numbers come from these values: sight at 20 m, bites within 2.5 m, one bite
// a second, and damage from 5 up to but not including 8.
AnimalSpecies Predator() {
    AnimalSpecies s;
    s.predator = true;
    s.sightDistance = 20.f;
    s.attackRange = 2.5f;
    s.attackInterval = 1.f;
    s.attackDamageMin = 5;
    s.attackDamageMax = 8;
    s.wanderRadius = 3.f;
    return s;
}

// Leaves `predator` at its default, which must stay false for these animals to flee. Flight starts
// at 10 m, well inside the 20 m sight.
AnimalSpecies Prey() {
    AnimalSpecies s;
    s.fleeDistance = 10.f;
    s.sightDistance = 20.f;
    s.wanderRadius = 6.f;
    s.wanderPauseMin = 0.5f;
    s.wanderPauseMax = 1.f;
    return s;
}

// Distance on the ground only; height is left out so that a small vertical offset of an animal
// doesn't count.
float Flat(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// A flat 80 m square with its navigation mesh, a player and animals on it.
class Level {
  public:
    // The box is 1 m high and centred at -0.5, so its top lies at height 0, where the tests place
    // everything. Its edges are at 40 m on either side of the origin.
    explicit Level(float frameTime = 1.f / 60.f, uint64_t seed = 1234) : tw(frameTime, seed) {
        GameObject& ground = MakeObject("Ground");
        ground.transform().SetPosition({0.f, -0.5f, 0.f});
        ground.AddComponent<BoxCollider>().size = {80.f, 1.f, 80.f};
        // The mesh is built from the ground collider, so this must come after the box has its
        // size.
        built = tw->Module<NavMesh>().Build();
    }

    GameObject& Player(const glm::vec3& at, bool canBeHurt = true) {
        GameObject& p = MakeObject("Player");
        p.SetTag("Player");
        p.transform().SetPosition(at);
        // `victim` follows the latest player that can be hurt, so Hits() starts again at 0 when a
        // test brings in a second one. It is a plain pointer: after destroying a player, don't
        // call Hits() until a new one is placed.
        if (canBeHurt) victim = &p.AddComponent<Victim>();
        return p;
    }
    AnimalAI& Animal(const glm::vec3& at, const AnimalSpecies& species, bool animated = true,
                     bool withAgent = true) {
        GameObject& o = MakeObject(species.predator ? "Raptor" : "Gallimimus");
        o.transform().SetPosition(at);
        if (withAgent) o.AddComponent<NavMeshAgent>();
        if (animated) {
            o.AddComponent<Animator>(DinoGraph());
            o.AddComponent<BiteEnd>();
        }
        AnimalAI& ai = o.AddComponent<AnimalAI>();
        // Set after the component is added, so the animal has to read its species when it first
        // runs, not on being added.
        ai.species = species;
        return ai;
    }
    static glm::vec3 At(const AnimalAI& ai) { return ai.transform().position(); }
    size_t Hits() const { return victim ? victim->hits.size() : 0; }

    TestWorld tw;
    bool built = false;
    Victim* victim = nullptr;
};

// ---------------------------------------------------------------- predators

TEST(AnimalAITest, PredatorChasesWithinSightAndNotBeyond) {
    struct Case {
        float playerDistance;
        bool chases;
    };
    // 19 and 21 m lie on either side of the 20 m sight; 8 and 35 m are clear cases.
    for (const Case c : {Case{8.f, true}, Case{19.f, true}, Case{21.f, false}, Case{35.f, false}}) {
        SCOPED_TRACE(c.playerDistance);
        Level level;
        ASSERT_TRUE(level.built);
        // The raptor stands at x = -20, so adding the distance to -20 puts the player that far
        // away: 8 m gives x = -12, and 35 m gives x = 15, still on the ground.
        GameObject& player = level.Player({c.playerDistance - 20.f, 0.f, 0.f});
        AnimalAI& raptor = level.Animal({-20.f, 0.f, 0.f}, Predator());
        const glm::vec3 home = Level::At(raptor);
        level.tw.Seconds(1.f);
        const float gap = Flat(Level::At(raptor), player.transform().position());
        if (c.chases) {
            EXPECT_EQ(raptor.state(), AnimalState::Chase);
            EXPECT_LT(gap, c.playerDistance - 2.f);
            level.tw.Seconds(5.f);
            EXPECT_GT(level.Hits(), 0u) << "the chase ends in a bite";
        } else {
            EXPECT_NE(raptor.state(), AnimalState::Chase);
            level.tw.Seconds(5.f);
            // The extra metre leaves room for overshoot at the end of a leg.
            EXPECT_LE(Flat(Level::At(raptor), home), raptor.species.wanderRadius + 1.f);
            EXPECT_EQ(level.Hits(), 0u);
        }
    }
}

TEST(AnimalAITest, PredatorGivesUpWhenThePlayerLeavesSight) {
    Level level;
    GameObject& player = level.Player({0.f, 0.f, 0.f});
    AnimalAI& raptor = level.Animal({-15.f, 0.f, 0.f}, Predator());
    level.tw.Seconds(0.5f);
    ASSERT_EQ(raptor.state(), AnimalState::Chase);
    // More than 46 m from any point between the raptor's start and the player's old place, so far
    // beyond sight.
    player.transform().SetPosition({35.f, 0.f, 30.f});
    level.tw.Seconds(0.2f);
    EXPECT_NE(raptor.state(), AnimalState::Chase);
    level.tw.Seconds(5.f);
    EXPECT_GT(Flat(Level::At(raptor), player.transform().position()), 20.f);
}

TEST(AnimalAITest, BitesInRangeAtItsIntervalWithDamageInTheHalfOpenRange) {
    Level level;
    level.Player({0.f, 0.f, 0.f});
    // 1.5 m is already within the 2.5 m range, so the first bite comes at once with no chase
    // before it.
    AnimalAI& raptor = level.Animal({1.5f, 0.f, 0.f}, Predator());
    level.tw.Seconds(10.5f);  // bites at 0, 1, ..., 10 s
    EXPECT_EQ(raptor.state(), AnimalState::Attack);
    ASSERT_EQ(level.Hits(), 11u);
    EXPECT_EQ(raptor.attacksMade(), 11);
    // Around 40 bites in all, enough for each of the three possible damage values to turn up.
    level.tw.Seconds(29.f);
    std::set<float> seen(level.victim->hits.begin(), level.victim->hits.end());
    EXPECT_EQ(seen, (std::set<float>{5.f, 6.f, 7.f})) << "whole numbers, the upper bound never";
    // Each bite played the clip whose end the game handles.
    const auto* ends = raptor.GetComponent<BiteEnd>();
    // The last bite falls at about 39 s and its event 0.45 s later, close to the reading at 39.5
    // s, so one end may still be outstanding.
    EXPECT_GE(ends->ends, static_cast<int>(level.Hits()) - 1);
    EXPECT_LE(ends->ends, static_cast<int>(level.Hits()));
}

TEST(AnimalAITest, BiteRateDoesNotDependOnTheFrameRate) {
    // With 0.3 s frames a timer restarted at each bite would wait 1.2 s and give 9 bites. Getting
    // 11 means that the time by which a bite is late has to count towards the next.
    for (float frame : {0.3f, 1.f / 7.f, 1.f / 30.f, 1.f / 60.f, 1.f / 144.f}) {
        SCOPED_TRACE(frame);
        Level level(frame);
        level.Player({0.f, 0.f, 0.f});
        level.Animal({0.f, 0.f, 1.5f}, Predator());
        level.tw.Seconds(10.5f);
        EXPECT_EQ(level.Hits(), 11u);
    }
}

TEST(AnimalAITest, NoBiteAtHealthZeroAndDeathIsForGood) {
    for (float health : {0.f, -10.f}) {
        SCOPED_TRACE(health);
        Level level;
        level.Player({0.f, 0.f, 0.f});
        AnimalAI& raptor = level.Animal({1.5f, 0.f, 0.f}, Predator());
        level.tw.Seconds(0.5f);
        ASSERT_EQ(level.Hits(), 1u);
        raptor.currentHealth = health;
        // Long enough for about three more bites, had the raptor lived.
        level.tw.Seconds(3.f);
        EXPECT_TRUE(raptor.dead());
        EXPECT_EQ(level.Hits(), 1u);
        auto* animator = raptor.GetComponent<Animator>();
        EXPECT_EQ(animator->currentStateName(), "Die");
        auto* agent = raptor.GetComponent<NavMeshAgent>();
        // A dead animal must both halt and drop its path, or the agent could go on carrying the
        // body.
        EXPECT_TRUE(agent->isStopped);
        EXPECT_FALSE(agent->hasPath());
        raptor.currentHealth = 50.f;  // the game never revives a body
        level.tw.Seconds(3.f);
        EXPECT_TRUE(raptor.dead());
        EXPECT_EQ(level.Hits(), 1u);
    }
}

TEST(AnimalAITest, ADeadPreyStopsWhereItFell) {
    Level level;
    level.Player({0.f, 0.f, 0.f});
    AnimalAI& prey = level.Animal({4.f, 0.f, 0.f}, Prey());
    level.tw.Seconds(0.5f);
    ASSERT_EQ(prey.state(), AnimalState::Flee);
    prey.currentHealth = 0.f;
    // Gives the body time to come to rest before its place is taken as the reference.
    level.tw.Seconds(1.f);
    const glm::vec3 fell = Level::At(prey);
    level.tw.Seconds(2.f);
    EXPECT_LT(Flat(Level::At(prey), fell), 0.01f);
}

TEST(AnimalAITest, HealthThatIsNotANumberIsIgnoredWithOneLine) {
    Level level;
    level.Player({0.f, 0.f, 0.f});
    AnimalAI& raptor = level.Animal({1.5f, 0.f, 0.f}, Predator());
    raptor.currentHealth = 30.f;
    level.tw.Seconds(0.5f);
    LogCapture log;
    raptor.currentHealth = std::numeric_limits<float>::quiet_NaN();
    level.tw.Seconds(2.f);
    EXPECT_FALSE(raptor.dead());
    // The last usable health is put back, which is also why many frames produce only one warning.
    EXPECT_EQ(raptor.currentHealth, 30.f);
    // Bites at 0, 1 and 2 s: the bad value doesn't interrupt the rhythm.
    EXPECT_EQ(level.Hits(), 3u);
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
}

TEST(AnimalAITest, DisabledItDoesNothingAndItsAgentStops) {
    Level level;
    GameObject& player = level.Player({0.f, 0.f, 0.f});
    AnimalAI& raptor = level.Animal({-15.f, 0.f, 0.f}, Predator());
    level.tw.Seconds(0.5f);
    ASSERT_EQ(raptor.state(), AnimalState::Chase);
    raptor.SetEnabled(false);
    EXPECT_TRUE(raptor.GetComponent<NavMeshAgent>()->isStopped);
    level.tw.Seconds(0.5f);  // lets the agent brake
    const glm::vec3 held = Level::At(raptor);
    player.transform().SetPosition(held + glm::vec3(1.f, 0.f, 0.f));  // right under its nose
    level.tw.Seconds(3.f);
    EXPECT_LT(Flat(Level::At(raptor), held), 0.05f);
    EXPECT_EQ(level.Hits(), 0u);
    raptor.SetEnabled(true);
    level.tw.Seconds(0.5f);
    // Exactly one: bites missed while disabled are not made up for.
    EXPECT_EQ(level.Hits(), 1u) << "woken again, it bites";
}

// ---------------------------------------------------------------- the player's presence

TEST(AnimalAITest, NothingHappensWithoutAPlayerAndOneArrivingLaterIsHunted) {
    Level level;
    LogCapture log;
    AnimalAI& raptor = level.Animal({0.f, 0.f, 0.f}, Predator());
    level.tw.Seconds(3.f);
    EXPECT_FALSE(raptor.target());
    EXPECT_NE(raptor.state(), AnimalState::Chase);
    EXPECT_EQ(raptor.attacksMade(), 0);
    // The dinosaur spawns frames after the level's predators.
    level.Player(Level::At(raptor) + glm::vec3(6.f, 0.f, 0.f));
    level.tw.Seconds(3.f);
    EXPECT_GT(level.Hits(), 0u);
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST(AnimalAITest, APlayerDestroyedMidChaseIsLetGo) {
    Level level;
    GameObject& player = level.Player({0.f, 0.f, 0.f});
    AnimalAI& raptor = level.Animal({-15.f, 0.f, 0.f}, Predator());
    level.tw.Seconds(0.5f);
    ASSERT_EQ(raptor.state(), AnimalState::Chase);
    LogCapture log;
    Destroy(player);
    level.tw.Seconds(2.f);
    EXPECT_FALSE(raptor.target());
    EXPECT_NE(raptor.state(), AnimalState::Chase);
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
    // A new dinosaur (a revive, the next run) is found again.
    level.Player(Level::At(raptor) + glm::vec3(0.f, 0.f, 2.f));
    level.tw.Seconds(0.1f);
    EXPECT_EQ(level.Hits(), 1u);
}

TEST(AnimalAITest, APlayerThatTakesNoDamageIsBittenWithOneLine) {
    Level level;
    level.Player({0.f, 0.f, 0.f}, /*canBeHurt=*/false);
    // Leaving out the animator also shows that a bite doesn't depend on one.
    AnimalAI& raptor = level.Animal({1.5f, 0.f, 0.f}, Predator(), /*animated=*/false);
    LogCapture log;
    level.tw.Seconds(3.5f);
    // Bites at 0, 1, 2 and 3 s count as made even though nobody takes the damage.
    EXPECT_EQ(raptor.attacksMade(), 4);
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
}

// ---------------------------------------------------------------- prey

TEST(AnimalAITest, PreyFleeFromAPlayerAndCalmDownOutOfSight) {
    Level level;
    GameObject& player = level.Player({0.f, 0.f, 0.f});
    AnimalAI& prey = level.Animal({4.f, 0.f, 1.f}, Prey());
    level.tw.Seconds(2.f);
    EXPECT_EQ(prey.state(), AnimalState::Flee);
    // Past 12 m it is still fleeing, so flight doesn't end at the 10 m that set it off.
    EXPECT_GT(Flat(Level::At(prey), {0.f, 0.f, 0.f}), 12.f);
    EXPECT_EQ(prey.attacksMade(), 0);
    Destroy(player);
    level.tw.Seconds(0.5f);
    EXPECT_NE(prey.state(), AnimalState::Flee);
}

TEST(AnimalAITest, CorneredPreyBreakOutAlongTheEdgeInsteadOfPressingIntoIt) {
    Level level;
    // The player stands between the prey and the middle of the ground, about 8.5 m away. Running
    // straight away from it would lead into the corner at (40, 40).
    GameObject& player = level.Player({31.f, 0.f, 31.f});
    AnimalAI& prey = level.Animal({37.f, 0.f, 37.f}, Prey());
    // The player walks straight at the prey, slower than it runs.
    float closest = 1e9f;
    for (int i = 0; i < 60 * 8; ++i) {
        const glm::vec3 me = player.transform().position();
        const glm::vec3 to = Level::At(prey) - me;
        const glm::vec3 flat{to.x, 0.f, to.z};
        // Normalising a vector of almost no length would give an unusable direction, so the player
        // stands still when that close.
        if (glm::length(flat) > 0.1f)
            player.transform().SetPosition(me + glm::normalize(flat) * (4.f / 60.f));
        level.tw.Frame();
        // The smallest gap is tracked on each frame, since a brief pass close to the player
        // wouldn't show in the final positions.
        closest = std::min(closest, Flat(Level::At(prey), player.transform().position()));
    }
    EXPECT_GT(closest, 2.f);
    EXPECT_EQ(level.Hits(), 0u);
}

TEST(AnimalAITest, PreyWanderAroundHomeAndRestBetweenLegs) {
    Level level;
    AnimalAI& prey = level.Animal({5.f, 0.f, -5.f}, Prey());
    std::set<AnimalState> states;
    float farthest = 0.f;
    std::vector<glm::vec3> rests;
    AnimalState last = prey.state();
    // Steps through 30 s frame by frame, so that a short rest between two readings isn't missed.
    for (int i = 0; i < 60 * 30; ++i) {
        level.tw.Frame();
        states.insert(prey.state());
        const glm::vec3 p = Level::At(prey);
        farthest = std::max(farthest, Flat(p, prey.home()));
        // Counts a rest at the change from Wander to Idle, so a long pause counts once and the
        // initial idling not at all.
        if (last == AnimalState::Wander && prey.state() == AnimalState::Idle) rests.push_back(p);
        last = prey.state();
    }
    EXPECT_EQ(states, (std::set<AnimalState>{AnimalState::Idle, AnimalState::Wander}));
    EXPECT_GE(rests.size(), 4u);
    // The lower bound rules out an animal that changes state without really leaving home.
    EXPECT_GT(farthest, 2.f);
    EXPECT_LE(farthest, prey.species.wanderRadius + 1.f);
}

// ---------------------------------------------------------------- set-up

TEST(AnimalAITest, TheSameSeedReplaysTheSameAnimals) {
    // Returns the damage values followed by each animal's position. They are compared exactly, so
    // the slightest drift between two runs fails the test.
    auto run = [](uint64_t seed) {
        Level level(1.f / 60.f, seed);
        level.Player({0.f, 0.f, 0.f});
        std::vector<AnimalAI*> animals = {
            &level.Animal({-14.f, 0.f, 3.f}, Predator()),
            &level.Animal({12.f, 0.f, 12.f}, Prey()),
            &level.Animal({-20.f, 0.f, -20.f}, Prey()),
            &level.Animal({25.f, 0.f, -25.f}, Predator()),
        };
        level.tw.Seconds(12.f);
        std::vector<float> out = level.victim->hits;
        for (AnimalAI* a : animals) {
            const glm::vec3 p = Level::At(*a);
            out.insert(out.end(), {p.x, p.y, p.z});
        }
        return out;
    };
    const auto first = run(7);
    EXPECT_EQ(first, run(7));
    // A different seed must change the outcome; otherwise the equality above would also hold if
    // the seed were ignored.
    EXPECT_NE(first, run(8));
}

TEST(AnimalAITest, UnusableSpeciesValuesFallBackWithALineEach) {
    Level level;
    level.Player({0.f, 0.f, 0.f});
    AnimalSpecies s = Predator();
    s.runSpeed = std::numeric_limits<float>::quiet_NaN();
    s.attackInterval = 0.f;  // would bite every frame
    s.sightDistance = -1.f;
    AnimalAI& raptor = level.Animal({1.5f, 0.f, 0.f}, s);
    LogCapture log;
    level.tw.Seconds(2.f);
    // Three unusable values, three lines: the checks don't repeat on later frames.
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 3u);
    // The default is written back into the animal's own species, so later reads see the corrected
    // value.
    EXPECT_EQ(raptor.species.runSpeed, AnimalSpecies{}.runSpeed);
    EXPECT_EQ(raptor.species.attackInterval, AnimalSpecies{}.attackInterval);
    EXPECT_EQ(level.Hits(), 2u);
}

TEST(AnimalAITest, WithoutAnAgentItStandsStillButStillBites) {
    Level level;
    level.Player({0.f, 0.f, 0.f});
    LogCapture log;
    AnimalAI& raptor = level.Animal({1.5f, 0.f, 0.f}, Predator(), true, /*withAgent=*/false);
    AnimalAI& prey = level.Animal({-5.f, 0.f, 0.f}, Prey(), true, /*withAgent=*/false);
    level.tw.Seconds(1.5f);
    EXPECT_EQ(level.Hits(), 2u);
    // At 5 m the prey would flee, but without an agent nothing may move it.
    EXPECT_LT(Flat(Level::At(prey), {-5.f, 0.f, 0.f}), 1e-4f);
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 2u);  // one for each
    static_cast<void>(raptor);
}

}  // namespace
