#include "data/Dinosaurs.hpp"
#include "data/Builders.hpp"

#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "data/DinosaurTables.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Log.hpp"
#include "platform/physics/CharacterController.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/ParticleEmitter.hpp"
#include "platform/render/SkinnedMeshRenderer.hpp"
#include "platform/services/FollowCamera.hpp"
#include "platform/services/LedgeClimber.hpp"
#include "player/BlazewrathAbility.hpp"
#include "player/CamStarter.hpp"
#include "player/ElectroRexAbilities.hpp"
#include "player/PlayerHealth.hpp"
#include "player/PositionManager.hpp"
#include "player/RexAtackController.hpp"
#include "player/RexController.hpp"
#include "player/TrexSoundManger.hpp"
#include "player/VortexjawAbility.hpp"
#include "player/locomotion/PlayerController.hpp"
#include "world/ExportFight/PlayerFightController.hpp"
#include "world/ParticleSplash.hpp"
#include "world/SelWeaponeSystem.hpp"

using namespace platform;

namespace game::data {
namespace {

using Mode = AnimatorConditionMode;

bool ValidIndex(int index) {
    return index >= 0 && index < kDinosaurCount;
}

std::string Numbered(const char* stem, int index) {
    char name[48];
    std::snprintf(name, sizeof name, "%s%02d", stem, index);
    return name;
}

// Where the scene's spawn point put the player start; the origin in a scene without one.
glm::vec3 SpawnPosition() {
    if (PositionManager* spawn = PositionManager::instance.Get())
        if (Transform* start = spawn->player.Get()) return start->position();
    return glm::vec3(0.f);
}

// Back to the walk once the clip has played through.
AnimatorTransition AfterClip(std::string state) {
    AnimatorTransition t = To(std::move(state), {}, 0.1f);
    t.hasExitTime = true;
    t.exitTime = 1.f;
    return t;
}

std::shared_ptr<const AnimatorController> BuildGraph(int index) {
    auto graph = std::make_shared<AnimatorController>();
    graph->name = Numbered("Dinosaur", index);
    graph->parameters = {
        AnimatorParameter::Float("speed"),     AnimatorParameter::Float("jumpNumber"),
        AnimatorParameter::Float("wallState"), AnimatorParameter::Trigger("Attack"),
        AnimatorParameter::Trigger("Death"),   AnimatorParameter::Trigger("BackToLife"),
        AnimatorParameter::Trigger("Roar"),
    };
    // The animator has no blend trees: the blend on "speed" is a standing pose below a walking
    // pace and the walk cycle above it, so steps are only counted while the dinosaur moves.
    constexpr float kWalkingPace = 0.5f;
    const AnimatorTransition attack = To("Attack", {{Mode::If, "Attack", 0.f}});
    const AnimatorTransition roar = To("Roar", {{Mode::If, "Roar", 0.f}});

    AnimatorLayer base;
    base.name = "Base";
    base.defaultState = "Idle";

    AnimatorState idle = State("Idle", 2.f, true);
    idle.transitions = {To("Movement", {{Mode::Greater, "speed", kWalkingPace}}, 0.15f), attack,
                        roar};

    // Two steps a cycle, each one a footstep sound and a distance step.
    AnimatorState walk = State("Movement", kWalkCycle[static_cast<size_t>(index)], true,
                               {AnimationEvent::AtNormalized(0.25f, "Step1"),
                                AnimationEvent::AtNormalized(0.25f, "MeterPass"),
                                AnimationEvent::AtNormalized(0.75f, "Step2"),
                                AnimationEvent::AtNormalized(0.75f, "MeterPass")});
    walk.transitions = {To("Idle", {{Mode::Less, "speed", kWalkingPace}}, 0.15f), attack, roar};

    // The jump's take-off speeds up the ledge finder's sweep.
    AnimatorState jump = State("Jump", 0.8f, false, {AnimationEvent::AtSeconds(0.f, "Boast")});
    AnimatorState doubleJump = State("DoubleJump", 0.6f, false);
    AnimatorState wallJump = State("WallJump", 1.f, true);

    // The bite: the sound, the grab moment, then the damage at the end of the snap.
    AnimatorState bite = State(
        "Attack", 1.f, false,
        {AnimationEvent::AtSeconds(0.3f, "TrexBitePlay"), AnimationEvent::AtSeconds(0.4f, "Grabe"),
         AnimationEvent::AtSeconds(0.75f, "EndAttack")});
    bite.transitions = {AfterClip("Movement")};

    // The roar's stop event ends the roar ability.
    AnimatorState roaring = State("Roar", 2.5f, false,
                                  {AnimationEvent::AtSeconds(0.1f, "TrexRoarplay"),
                                   AnimationEvent::AtSeconds(2.4f, "TrexRoarStop")});
    roaring.transitions = {AfterClip("Idle")};  // a standing dinosaur takes no steps

    // Dead stays on the last pose until revived.
    AnimatorState death = State("Death", 2.f, false,
                                {AnimationEvent::AtSeconds(0.05f, "TrexDeathRoarplay"),
                                 AnimationEvent::AtSeconds(1.9f, "TrexDeathRoarStop")});
    AnimatorState backToLife = State("BackToLife", 1.5f, false);
    backToLife.transitions = {AfterClip("Movement")};

    base.states = {idle, walk, jump, doubleJump, wallJump, bite, roaring, death, backToLife};
    base.anyStateTransitions = {To("Death", {{Mode::If, "Death", 0.f}}),
                                To("BackToLife", {{Mode::If, "BackToLife", 0.f}})};
    graph->layers.push_back(std::move(base));
    return graph;
}

const Template& TestWeaponHit() {
    static const Template hit{"TestWeaponHit", [](GameObject& root) {
                                  root.AddComponent<game::ParticleSplash>();
                                  root.AddComponent<ParticleEmitter>().count = 12;
                              }};
    return hit;
}

AudioSource& Sound(GameObject& parent, const char* name, const std::string& clip, float length) {
    auto& source = Child(parent, name).AddComponent<AudioSource>();
    source.clip = AudioClip{clip, length};
    return source;
}

// An effect shown and hidden by the roar, off until then.
GameObject& EffectObject(GameObject& parent, const char* name) {
    GameObject& effect = Child(parent, name);
    effect.AddComponent<ParticleSplash>();
    effect.SetActive(false);
    return effect;
}

// The roar extras of the special-ability dinosaurs: the electric glow (6), the vortex rocks
// thrown ahead of the jaws (7, 8, 11), the flames (9, 10).
void BuildAbilityEffects(GameObject& root, int index) {
    const auto i = static_cast<size_t>(index);
    if (index == 6) {
        auto& electro = root.AddComponent<ElectroRexAbilities>();
        electro.ParticleAbilityfull = EffectObject(root, "ElectroFull");
        electro.ParticleAbility = EffectObject(root, "ElectroSparks");
    } else if (index == 7 || index == 8 || index == 11) {
        GameObject& point = Child(root, "RockPoint");
        point.transform().SetLocalPosition({0.f, 0.f, kColliders[i].radius + 3.f});
        auto& vortex = root.AddComponent<VortexjawAbility>();
        vortex.Point = point.transform();
        vortex.particlenumber = kVortexRockEffect;
    } else if (index == 9 || index == 10) {
        GameObject& flame = EffectObject(root, "Flame");
        flame.transform().SetLocalPosition(
            {0.f, kColliders[i].height * 0.8f, kColliders[i].radius + 1.f});
        root.AddComponent<BlazewrathAbility>().ParticleAbility = flame;
    }
}

}  // namespace

void DeathPose::OnLateUpdate() {
    const Transform* parent = transform().parent();
    const Animator* animator = parent ? parent->gameObject().GetComponent<Animator>() : nullptr;
    if (!animator) return;
    const bool dying =
        animator->currentStateName() == "Death" || animator->nextStateName() == "Death";
    const float dt = gameObject().world().deltaTime();
    const float before = fallen_;
    if (dying)
        fallen_ = fallSeconds > 0.f ? std::min(fallen_ + dt / fallSeconds, 1.f) : 1.f;
    else
        fallen_ = riseSeconds > 0.f ? std::max(fallen_ - dt / riseSeconds, 0.f) : 0.f;
    if (fallen_ == before && !(fallen_ > 0.f)) return;  // standing, as the template made it
    // Eased: it topples slowly, then hits the ground.
    const float eased = fallen_ * fallen_ * (3.f - 2.f * fallen_);
    transform().SetLocalRotation(
        glm::angleAxis(glm::radians(lyingAngle * eased), glm::vec3(0.f, 0.f, 1.f)));
}

MeshRef DinosaurMesh(int index) {
    static const std::array<MeshRef, kDinosaurCount> meshes = [] {
        std::array<MeshRef, kDinosaurCount> all;
        for (size_t i = 0; i < all.size(); ++i) {
            const Look& look = kLooks[i];
            Mesh m;
            m.name = Numbered("Dinosaur", static_cast<int>(i));
            m.bounds = {2.f * kColliders[i].radius, kColliders[i].height,
                        1.3f * kColliders[i].height};
            m.body = {look.head, look.tail, look.legs, look.arms, look.length, look.spikes};
            all[i] = std::make_shared<const Mesh>(std::move(m));
        }
        return all;
    }();
    return ValidIndex(index) ? meshes[static_cast<size_t>(index)] : nullptr;
}

void BuildDinosaurBody(GameObject& model, int index) {
    if (!ValidIndex(index)) return;
    const Look& look = kLooks[static_cast<size_t>(index)];
    auto& mesh = model.AddComponent<SkinnedMeshRenderer>();
    mesh.sharedMesh = DinosaurMesh(index);
    mesh.material.mainTexture = std::make_shared<const Texture>(Texture{
        Numbered("Dinosaur", index) + "_Skin", 1024, 1024, Color{look.r, look.g, look.b, 1.f}});
}

std::shared_ptr<const AnimatorController> DinosaurAnimatorGraph(int index) {
    static const std::array<std::shared_ptr<const AnimatorController>, kDinosaurCount> graphs = [] {
        std::array<std::shared_ptr<const AnimatorController>, kDinosaurCount> all;
        for (int i = 0; i < kDinosaurCount; ++i) all[static_cast<size_t>(i)] = BuildGraph(i);
        return all;
    }();
    if (!ValidIndex(index)) return nullptr;
    return graphs[static_cast<size_t>(index)];
}

void BuildDinosaur(GameObject& root, int index, const DinosaurPieces& pieces) {
    if (!ValidIndex(index)) {
        Log::Error("No dinosaur " + std::to_string(index) + "; the template stays empty.");
        return;
    }
    const auto i = static_cast<size_t>(index);
    const std::string name = Numbered("Dinosaur", index);
    root.SetTag("Player");
    root.transform().SetPosition(SpawnPosition());

    if (pieces.characterController) {
        auto& cc = root.AddComponent<CharacterController>();
        cc.radius = kColliders[i].radius;
        cc.height = kColliders[i].height;
        cc.center = {0.f, kColliders[i].height * 0.5f, 0.f};
        cc.skinWidth = kSkinWidth;
        cc.slopeLimit = 45.f;
        cc.stepOffset = 0.3f;
    }
    if (pieces.locomotion) {
        auto& legs = root.AddComponent<PlayerController>();
        legs.grounded.maxGroundedDistance = kGroundProbeDistance;
        legs.grounded.maxGroundedRadius = kColliders[i].radius * 0.5f;
        legs.movement.forwardSpeed = kForwardSpeed[i];
        legs.movement.sideSpeed = kSideSpeed[i];
        legs.movement.backSpeed = kBackSpeed[i];
        legs.movement.rotationSpeed = kRotationSpeed[i];
        const JumpSequence& jumps = kJumps[i];
        legs.jumping.numberAndHeightOfJumps.assign(jumps.speeds.begin(),
                                                   jumps.speeds.begin() + jumps.count);
        legs.jumping.allowDoubleJump = kDoubleJumpHeight[i] > 0.f;
        legs.jumping.doubleJumpHeight = kDoubleJumpHeight[i];
        const WallSettings& wall = kWalls[i];
        legs.wallJumping.allowWallJumping = wall.allowWallJumping;
        legs.wallJumping.minimumWallAngle = wall.minimumWallAngle;
        legs.wallJumping.wallJumpDistance = wall.wallJumpDistance;
        legs.wallJumping.wallJumpHeight = wall.wallJumpHeight;
    }
    if (pieces.animator) root.AddComponent<Animator>(DinosaurAnimatorGraph(index));

    // The model: the skinned body, with the jaws and the head's bite point under it.
    GameObject& model = Child(root, "Model");
    GameObject& jaw = Child(model, "JawPoint");
    jaw.transform().SetLocalPosition(
        {0.f, kColliders[i].height * 0.8f, kColliders[i].radius + 0.6f});
    if (pieces.mesh) {
        BuildDinosaurBody(model, index);
        if (pieces.animator) model.AddComponent<DeathPose>();
    }

    if (pieces.body) {
        auto& body = root.AddComponent<RexController>();
        body.RexLevel = kBiteClass[i];
        body.jawPoint = jaw.transform();
        body.isWithAbility = kWithAbility[i];
        if (body.isWithAbility) {
            GameObject& area = Child(root, "AbilityArea");
            area.SetTag(kAbilityTag[i]);
            auto& reach = area.AddComponent<SphereCollider>();
            reach.isTrigger = true;
            reach.radius = 8.f;
            area.SetActive(false);
            body.AbilityArea = area.transform();
        }
    }
    // The fight areas hand it their fight; the bite reports its catches here.
    if (!pieces.menuModel) root.AddComponent<PlayerFightController>();
    if (pieces.health) {
        auto& health = root.AddComponent<PlayerHealth>();
        health.useHitSounds = true;
        health.useHitDelay = false;
        health.destroyPlayerOnDeath = false;  // the HUD and the controls hold the dinosaur
        health.hitSounds = {AudioClip{name + "_Hit1", 0.4f}, AudioClip{name + "_Hit2", 0.5f}};
        root.AddComponent<AudioSource>();  // the hit sounds play on the root
    }
    if (pieces.sounds) {
        // The clips' events land on the root, where the animator is.
        GameObject& sounds = Child(root, "Sounds");
        auto& voice = root.AddComponent<TrexSoundManger>();
        voice.step1 = Sound(sounds, "Step1", name + "_Step1", 0.25f);
        voice.step2 = Sound(sounds, "Step2", name + "_Step2", 0.25f);
        voice.TrexRoar = Sound(sounds, "Roar", name + "_Roar", 2.3f);
        voice.Bite = Sound(sounds, "Bite", name + "_Bite", 0.4f);
        voice.DeathRoar = Sound(sounds, "DeathRoar", name + "_DeathRoar", 1.8f);
        voice.isMenu = pieces.menuModel;
    }
    if (pieces.abilityEffects && !pieces.menuModel) BuildAbilityEffects(root, index);
    if (pieces.attackTrigger) {
        // The bite's reach in front of the jaws, kept off the ground.
        GameObject& trigger = Child(root, "AttackTrigger");
        const float reach = kColliders[i].height * 0.45f;
        trigger.transform().SetLocalPosition(
            {0.f, kColliders[i].height * 0.5f, kColliders[i].radius + reach * 0.8f});
        auto& volume = trigger.AddComponent<SphereCollider>();
        volume.isTrigger = true;
        volume.radius = reach;
        auto& attack = trigger.AddComponent<RexAtackController>();
        attack.BitePoint = jaw.transform();
        attack.DinoLevel = 0;  // a too-big dinosaur's level is the index of its name
    }
    if (pieces.headAim) {
        // The head turns to what the attack trigger locks onto.
        GameObject& head = Child(model, "Head");
        head.transform().SetLocalPosition(
            {0.f, kColliders[i].height * 0.85f, kColliders[i].radius * 0.8f});
        AddHeadAim(root, head);
    }
    {
        // The developer's test weapon fires from the jaws; it removes itself unless switched on.
        GameObject& gun = Child(root, "TestWeapon");
        gun.transform().SetLocalPosition(jaw.transform().localPosition());
        gun.AddComponent<SelWeaponeSystem>().RaycastHitEffect = &TestWeaponHit();
    }
    if (pieces.ledgeClimber) {
        auto& climber = root.AddComponent<LedgeClimber>();
        climber.minHeight = kColliders[i].height * 0.25f;
        climber.maxHeight = kColliders[i].height * 1.5f;
        climber.reach = kColliders[i].radius + 0.4f;
    }
}

void BuildPlayerCamera(GameObject& root, int index) {
    if (!ValidIndex(index)) {
        Log::Error("No player camera " + std::to_string(index) + "; the template stays empty.");
        return;
    }
    const auto i = static_cast<size_t>(index);
    // Behind the player start; the follow camera snaps behind the dinosaur once it comes.
    root.transform().SetPosition(SpawnPosition() +
                                 glm::vec3(0.f, kCameraPivot[i] + 2.f, -kCameraDistance[i]));
    auto& lens = root.AddComponent<Camera>();
    lens.fieldOfView = 60.f;
    lens.nearClipPlane = 0.3f;
    lens.farClipPlane = 1000.f;
    root.AddComponent<CamStarter>();
    auto& follow = root.AddComponent<FollowCamera>();
    follow.distance = kCameraDistance[i];
    follow.pivotHeight = kCameraPivot[i];
    // Slow to rise and fall: a jump is seen going up and coming down.
    follow.verticalLag = kCameraVerticalLag;
}

namespace {
// One template per dinosaur index, named stem00..stem11, built by build(root, index); kept for the
// process so the spawner's pointers stay valid.
using IndexedBuilder = void (*)(GameObject&, int);
std::vector<const Template*> IndexedTemplates(const char* stem, IndexedBuilder build) {
    static std::vector<std::unique_ptr<Template>> owned;
    std::vector<const Template*> list;
    for (int i = 0; i < kDinosaurCount; ++i) {
        owned.push_back(std::make_unique<Template>(
            Template{Numbered(stem, i), [build, i](GameObject& root) { build(root, i); }}));
        list.push_back(owned.back().get());
    }
    return list;
}
}  // namespace

const std::vector<const Template*>& DinosaurTemplates() {
    static const std::vector<const Template*> list =
        IndexedTemplates("Dinosaur", [](GameObject& root, int i) { BuildDinosaur(root, i); });
    return list;
}

const std::vector<const Template*>& PlayerCameraTemplates() {
    static const std::vector<const Template*> list =
        IndexedTemplates("PlayerCamera", BuildPlayerCamera);
    return list;
}

}  // namespace game::data
