/*
 * Turns the rows of the species and artefact tables into templates, and picks from them the lists
 * a level draws on. A template pairs a name with a function that fills an empty root object:
 * BuildAnimal for prey, enemies and the gem dinosaur, BuildArtefact for pick-ups. The templates
 * and the two animator graphs are built on first use and kept in function-local statics, which is
 * why the lists can hold plain pointers to them. Choose compares a row's level with the dinosaur's
 * index to decide what goes into a list.
 */
#include "data/Animals.hpp"
#include "data/Builders.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "data/AnimalTables.hpp"
#include "platform/ai/AnimalAI.hpp"
#include "platform/anim/Animation.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/nav/NavMeshAgent.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/CapsuleCollider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/render/SkinnedMeshRenderer.hpp"
#include "player/BigDinoHandler.hpp"
#include "player/CoinScore.hpp"
#include "player/TargetReturn.hpp"
#include "world/DinoLevel.hpp"
#include "world/EnemyDeactivator.hpp"
#include "world/EnemyDemageHandler.hpp"
#include "world/EnemyPredators.hpp"
#include "world/ExportFight/AnimationController.hpp"

using namespace platform;

namespace game::data {
namespace {

using Mode = AnimatorConditionMode;

enum class Kind { Prey, Enemy, Gem };

// Indexed by Kind, so the two orders must stay in step: Prey is tagged "Ally", Enemy "Enemy" and
// Gem "GemDino".
constexpr const char* kTag[] = {"Ally", "Enemy", "GemDino"};
constexpr float kWalkingPace = 0.3f;  // m/s: below it the animal stands
constexpr float kWanderRadius = 25.f;

// Both graphs have the same four states and parameters. They differ in two places: the predator's
// attack clip carries the EndAttack event, and only its graph has a transition into Attack. In the
// prey graph no transition leads to that state.
std::shared_ptr<const AnimatorController> BuildGraph(bool predator) {
    auto g = std::make_shared<AnimatorController>();
    g->name = predator ? "Predator" : "Prey";
    g->parameters = {AnimatorParameter::Float("speed"), AnimatorParameter::Trigger("Attack"),
                     AnimatorParameter::Trigger("Death")};
    AnimatorLayer base;
    base.name = "Base";
    base.defaultState = "Idle";
    AnimatorState idle = State("Idle", 2.f, true);
    // Idle and Walk switch on the same threshold in opposite directions. The slowest walkSpeed in
    // the tables, the Brachiosaurus's 1.0, is well above 0.3, so every species shows its walk at
    // its normal pace.
    idle.transitions = {To("Walk", {{Mode::Greater, "speed", kWalkingPace}}, 0.15f)};
    AnimatorState walk = State("Walk", 1.f, true);
    walk.transitions = {To("Idle", {{Mode::Less, "speed", kWalkingPace}}, 0.15f)};
    // The bite's end is where a predator's jaws close: the meter pays if the player is still
    // there.
    AnimatorState attack =
        State("Attack", 1.f, false,
              predator ? std::vector{AnimationEvent::AtSeconds(0.8f, "EndAttack")}
                       : std::vector<AnimationEvent>{});
    // With no conditions, the exit time alone ends the attack, after one full play of the clip.
    // The predator's event at 0.8 s falls inside that 1 s clip, before the return to Idle.
    AnimatorTransition back = To("Idle", {}, 0.1f);
    back.hasExitTime = true;
    back.exitTime = 1.f;
    attack.transitions = {back};
    AnimatorState death = State("Death", 1.5f, false);  // holds the last pose
    base.states = {idle, walk, attack, death};
    AnimatorTransition bite = To("Attack", {{Mode::If, "Attack", 0.f}}, 0.1f);
    base.anyStateTransitions = {To("Death", {{Mode::If, "Death", 0.f}}, 0.1f)};
    if (predator) base.anyStateTransitions.push_back(bite);
    g->layers.push_back(std::move(base));
    return g;
}

// What every huntable carries: tag, body colliders on a kinematic body (moved by its agent; the
// body makes contacts with the world's edge), the AI and its agent, the animator, the model,
// the hit point, life and rewards, and the switch the grab uses.
void BuildAnimal(GameObject& root, const Species& s, Kind kind, const Predator* predator) {
    // `kind` and `predator` must agree: a Predator row goes with Kind::Enemy, and null with the
    // other two. The tag, capsule, graph and AI role follow `kind`, while the stopping distance,
    // bite values and EnemyPredators follow the pointer.
    const bool enemy = kind == Kind::Enemy;
    root.SetTag(kTag[static_cast<int>(kind)]);
    // Height of the body's centre above the feet. For the Brachiosaurus it is 1.6 + 4.0 / 2 = 3.6,
    // so its box reaches from 1.6 to 5.6 and leaves the clearance free underneath.
    const float mid = s.clearance + s.height * 0.5f;

    auto& box = root.AddComponent<BoxCollider>();
    box.center = {0.f, mid, 0.f};
    box.size = {s.width, s.height, s.length};
    if (enemy) {
        auto& capsule = root.AddComponent<CapsuleCollider>();
        capsule.direction = 2;  // along the body
        // Half the smaller side keeps the capsule within the box's cross-section: the
        // Velociraptor, 0.7 wide and 1.0 high, gets a radius of 0.35 over a length of 2.2.
        capsule.radius = std::min(s.width, s.height) * 0.5f;
        capsule.height = s.length;
        capsule.center = {0.f, mid, 0.f};
    }
    auto& body = root.AddComponent<Rigidbody>();
    body.isKinematic = true;
    body.useGravity = false;

    // The radius set below is 0.65 for the Compsognathus (half the diagonal of 0.5 by 1.2). The
    // Brachiosaurus's half diagonal is about 4.2, so it takes the upper limit of 3.
    auto& agent = root.AddComponent<NavMeshAgent>();
    agent.speed = s.walkSpeed;
    agent.acceleration = 10.f;
    agent.angularSpeed = 240.f;
    // The crowd keeps agents a radius apart: half the body's diagonal keeps the bodies from
    // overlapping, whose contacts are the dearest the physics has to work out.
    agent.radius = std::clamp(0.5f * std::hypot(s.width, s.length), 0.3f, 3.f);
    agent.height = s.clearance + s.height;
    // Stops well inside bite range instead of at its edge: the Velociraptor bites from 2.6 and
    // halts at 1.3.
    if (predator) agent.stoppingDistance = predator->attackRange * 0.5f;

    auto& ai = root.AddComponent<AnimalAI>();
    AnimalSpecies& nature = ai.species;
    nature.predator = enemy;
    nature.walkSpeed = s.walkSpeed;
    nature.runSpeed = s.runSpeed;
    nature.sightDistance = s.sightDistance;
    nature.fleeDistance = s.fleeDistance;
    nature.fleeRunDistance = 14.f;
    nature.wanderRadius = kWanderRadius;
    // Must match the float parameter declared in BuildGraph, since the Idle and Walk transitions
    // test it by that name.
    nature.speedParameter = "speed";
    // Prey and gem dinosaurs skip this and keep the AnimalSpecies defaults for the attack values.
    if (predator) {
        nature.attackRange = predator->attackRange;
        nature.attackInterval = predator->attackInterval;
        nature.attackDamageMin = predator->damageMin;
        nature.attackDamageMax = predator->damageMax;
    }
    // Animals of the same role share one constant graph, so a change to it would show in all of
    // them.
    root.AddComponent<Animator>(AnimalAnimatorGraph(enemy));

    GameObject& model = Child(root, "Model");
    auto& skin = model.AddComponent<SkinnedMeshRenderer>();
    skin.sharedMesh = std::make_shared<const Mesh>(Mesh{s.name});
    skin.material.mainTexture =
        std::make_shared<const Texture>(Texture{std::string(s.name) + "_Skin", 512, 512});
    GameObject& blast = Child(root, "Blast");
    blast.transform().SetLocalPosition({0.f, mid, 0.f});
    GameObject& head = Child(root, "AttackPoint");
    // At the front face of the body box, four fifths of the way up: for the Triceratops 0.8 + 2.4
    // x 0.8 = 2.72 high and 2.75 forward. Set it before AddHeadAim runs, because that copies this
    // local position for the aim object.
    head.transform().SetLocalPosition({0.f, s.clearance + s.height * 0.8f, s.length * 0.5f});

    root.AddComponent<DinoLevel>().levelNumber = s.dinoLevel;
    auto& switcher = root.AddComponent<EnemyDeactivator>();
    switcher.isBigDino = s.big;
    switcher.RefrenceMouth = head.transform();
    root.AddComponent<TargetReturn>().AttackPoint = head.transform();
    if (predator) root.AddComponent<EnemyPredators>().DamageAmount = predator->endAttackDamage;
    // Only the Brachiosaurus row sets `big`.
    if (s.big) {
        // Its head turns to the player's bite point while the player is at it.
        AddHeadAim(root, head);
        auto& handler = root.AddComponent<BigDinoHandler>();
        handler.grabPoint = head.transform();
    }

    if (kind == Kind::Prey) {
        // Mission fights freeze their prey in this player's idle loop (clip 6) until woken.
        auto& clips = root.AddComponent<Animation>();
        clips.playAutomatically = false;
        // The order of this list matters because clips are picked by index: Idle is seventh, hence
        // 6. A clip inserted ahead of it would shift that number, so new ones belong at the end.
        for (const auto& [name, seconds] :
             {std::pair{"Eat", 2.f}, std::pair{"Walk", 1.f}, std::pair{"Roar", 1.5f},
              std::pair{"Run", 0.8f}, std::pair{"Attack", 1.f}, std::pair{"Death", 1.5f},
              std::pair{"Idle", 2.f}}) {
            AnimationClip clip;
            clip.name = name;
            clip.length = seconds;
            clips.AddClip(std::move(clip));
        }
        root.AddComponent<AnimationController>();
    }

    // Last: it reads the pieces above at its creation.
    auto& life = root.AddComponent<EnemyDemageHandler>();
    // These values arrive after the component's creation, so code that runs while it is being
    // created finds its defaults here, not the species' numbers.
    life.Life = s.life;
    life.ScorePoints = s.scorePoints;
    life.DinoLevel = s.dinoLevel;
    life.isenemy = enemy;
    life.isgemdino = kind == Kind::Gem;
    life.Blast = blast;
}

// Unlike an animal, an artefact gets no Rigidbody, agent or AI, just the two colliders and the
// CoinScore holding its coins and picture.
void BuildArtefact(GameObject& root, const Artefact& a) {
    root.SetTag("Artefact");
    root.SetLayer(kArtefactLayer);  // left out of the navigation mesh: animals walk under it
    auto& pay = root.AddComponent<CoinScore>();
    pay.coins = a.coins;
    pay.imag = Sprite{a.sprite};
    // Two colliders, one pick-up: the stone and its glow. Static: two artefacts placed at one
    // point cost nothing, where bodies would work out their overlap every step.
    root.AddComponent<BoxCollider>().size = {0.6f, 0.6f, 0.6f};
    root.AddComponent<SphereCollider>().radius = 0.5f;
}

// `make` runs on the first call only, once per index; later calls return the stored array and
// ignore their argument. Each lambda has its own type, so each caller gets its own static array,
// even if two tables had the same number of rows. Moving one of these lambdas into a shared
// function object would merge arrays of equal size.
template <size_t N, class F>
const std::array<Template, N>& Templates(F make) {
    static const std::array<Template, N> all = [&] {
        std::array<Template, N> t;
        for (size_t i = 0; i < N; ++i) t[i] = make(i);
        return t;
    }();
    return all;
}

// The inner lambda copies `i` because it runs when an object is built, long after the filling loop
// has ended. The table row needs no copy, as it lasts as long as the program.
const std::array<Template, kPreySpecies.size()>& PreyTemplates() {
    return Templates<kPreySpecies.size()>([](size_t i) {
        return Template{kPreySpecies[i].name, [i](GameObject& root) {
                            BuildAnimal(root, kPreySpecies[i], Kind::Prey, nullptr);
                        }};
    });
}

// Passes the row twice over: its body for what all animals share, and its address for the bite
// values.
const std::array<Template, kEnemySpecies.size()>& EnemyTemplates() {
    return Templates<kEnemySpecies.size()>([](size_t i) {
        return Template{kEnemySpecies[i].body.name, [i](GameObject& root) {
                            BuildAnimal(root, kEnemySpecies[i].body, Kind::Enemy,
                                        &kEnemySpecies[i]);
                        }};
    });
}

const std::array<Template, kArtefacts.size()>& ArtefactTemplates() {
    return Templates<kArtefacts.size()>([](size_t i) {
        return Template{kArtefacts[i].name,
                        [i](GameObject& root) { BuildArtefact(root, kArtefacts[i]); }};
    });
}

// Stands in for an index outside a table, so the lookups below can return a reference in every
// case. It has a name but no build function.
const Template& Empty() {
    static const Template none{"Nothing", nullptr};
    return none;
}

// Every species the dinosaur may eat or fight, in table order, then `extra` too big for it.
template <class Table, class Level>
std::vector<const Template*> Choose(int index, const Table& table, const auto& templates,
                                    Level level, int extra) {
    // `templates` must run parallel to `table`, since row i picks template i. For prey at index 2,
    // the rows of level 0, 0 and 2 go in, then the Parasaurolophus (4) uses up the one extra. With
    // the spare that makes five entries. The extra is the next species up only because the rows
    // are sorted by level.
    std::vector<const Template*> list;
    for (size_t i = 0; i < table.size(); ++i) {
        if (level(table[i]) <= index) {
            list.push_back(&templates[i]);
        } else if (extra > 0) {
            list.push_back(&templates[i]);
            --extra;
        }
    }
    // front() needs an element. A list without extras can be empty, as for enemies at a negative
    // index, and is then returned without a spare.
    if (list.empty()) return list;
    list.push_back(list.front());  // the spare
    return list;
}

}  // namespace

// The first call builds both graphs, whichever is asked for, and later calls hand out the same
// two.
std::shared_ptr<const AnimatorController> AnimalAnimatorGraph(bool predator) {
    static const std::shared_ptr<const AnimatorController> prey = BuildGraph(false);
    static const std::shared_ptr<const AnimatorController> hunter = BuildGraph(true);
    return predator ? hunter : prey;
}

// `species` is a row number, not a size level: 3 gives the Parasaurolophus, whose level is 4.
const Template& PreyTemplate(int species) {
    if (species < 0 || static_cast<size_t>(species) >= kPreySpecies.size()) return Empty();
    return PreyTemplates()[static_cast<size_t>(species)];
}

const Template& EnemyTemplate(int species) {
    if (species < 0 || static_cast<size_t>(species) >= kEnemySpecies.size()) return Empty();
    return EnemyTemplates()[static_cast<size_t>(species)];
}

// Built with the prey graph and no bite values, but Kind::Gem also leaves out the legacy clips
// that prey carry. It is in neither PreyList nor EnemyList.
const Template& GemDinosaurTemplate() {
    static const Template gem{kGemSpecies.name, [](GameObject& root) {
                                  BuildAnimal(root, kGemSpecies, Kind::Gem, nullptr);
                              }};
    return gem;
}

const Template& ArtefactTemplate(int kind) {
    if (kind < 0 || static_cast<size_t>(kind) >= kArtefacts.size()) return Empty();
    return ArtefactTemplates()[static_cast<size_t>(kind)];
}

// At index 0 this gives Compsognathus, Gallimimus, the too-big Dryosaurus and Compsognathus again.
// From index 10 on no row is too big, so the list is all seven species and the spare.
std::vector<const Template*> PreyList(int index) {
    return Choose(
        index, kPreySpecies, PreyTemplates(), [](const Species& s) { return s.dinoLevel; },
        kTooBigPreySpecies);
}

// At index 5 the levels 0, 2 and 4 qualify, which makes four entries with the spare. Index 0 gives
// the Velociraptor twice.
std::vector<const Template*> EnemyList(int index) {
    return Choose(
        index, kEnemySpecies, EnemyTemplates(), [](const Predator& p) { return p.body.dinoLevel; },
        0);
}

// Does not depend on the dinosaur: three artefacts and the AmberStone again. There is no check for
// an empty list, so kArtefacts must keep at least one row.
std::vector<const Template*> ArtefactList() {
    std::vector<const Template*> list;
    for (const Template& t : ArtefactTemplates()) list.push_back(&t);
    list.push_back(list.front());  // the spare
    return list;
}

}  // namespace game::data
