/*
 * Builds the play area below one game object: the height-mapped ground with its hills, fence and
 * flat city site, the player's starting points, the effect templates, and the spawners for animals
 * and artefacts. BuildLevel runs these steps, and BuildNavigation is a separate call that makes
 * the walkable mesh and reports whether it succeeded. GroundHeight is the shared source of height,
 * read both for the terrain samples and for placing spawn points, so the two agree. Templates live
 * in function-local statics because components keep plain pointers to them.
 */
#include "data/Level.hpp"
#include "data/Builders.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "data/AnimalTables.hpp"
#include "data/Animals.hpp"
#include "platform/core/Log.hpp"
#include "platform/nav/NavMesh.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/TerrainCollider.hpp"
#include "platform/render/ParticleEmitter.hpp"
#include "player/PositionManager.hpp"
#include "world/ArteFactSpawner.hpp"
#include "world/Destroy5.hpp"
#include "world/DinoSpawner.hpp"
#include "world/EnemyParticleManager.hpp"
#include "world/LevelContrller.hpp"
#include "world/ParticleManager.hpp"
#include "world/ParticleSplash.hpp"
#include "world/RandomCoinGenerator.hpp"
#include "world/SpawnCity.hpp"

using namespace platform;

namespace game::data {
namespace {

constexpr float kCell = 4.f;  // metres between height samples
// BuildGround centres the fences at a literal y of 5, half this height, so that they stand on y =
// 0. Change both together.
constexpr float kFenceHeight = 10.f;
constexpr float kPi = 3.14159265358979f;

// A hill: a raised cosine, gentle enough (at most about 11 degrees) for every body to pass
// without resting on the ground and for the dinosaurs to walk up.
struct Hill {
    float x, z, radius, height;
};
// The steepest slope of a hill is pi * height / (2 * radius): for the second one pi * 5 / 80 =
// 0.196, about 11 degrees. Keep height / radius at or below 0.125 to stay within that. Heights add
// up where hills overlap, and a hill must stay more than 6 m clear of the city, or GroundHeight
// cuts it off in a vertical step.
constexpr std::array<Hill, 5> kHills{{
    {-70.f, 60.f, 45.f, 5.5f},
    {-65.f, -65.f, 40.f, 5.f},
    {60.f, -70.f, 40.f, 4.5f},
    {10.f, 95.f, 30.f, 3.5f},
    {-100.f, 0.f, 25.f, 3.f},
}};

// The city's ground, flat: blocks of buildings with streets between, kerb walls round it.
constexpr float kCityMinX = 50.f, kCityMaxX = 100.f, kCityMinZ = -15.f, kCityMaxZ = 45.f;

// Where the dinosaur may start: the flat centre.
constexpr std::array<glm::vec3, 4> kPlayerStarts{{
    {0.f, 0.1f, 0.f},
    {15.f, 0.1f, 5.f},
    {-10.f, 0.1f, 18.f},
    {8.f, 0.1f, -20.f},
}};

// Wanted counts without the spare, which Points adds on top.
constexpr int kAnimalPoints = 30;
constexpr int kArtefactPoints = 14;

// True inside the city rectangle grown by `margin` metres on each side; the edge itself counts as
// outside. A margin of 4 covers x from 46 to 104 and z from -19 to 49.
bool InCity(float x, float z, float margin) {
    return x > kCityMinX - margin && x < kCityMaxX + margin && z > kCityMinZ - margin &&
           z < kCityMaxZ + margin;
}

// `at` is the middle of the footprint at ground level. The box is centred on its object, so it is
// lifted by half its height: a 12 m building has its centre at y = 6.
void Building(GameObject& root, const char* name, glm::vec3 at, glm::vec3 size) {
    GameObject& b = Child(root, name);
    b.transform().SetPosition(at + glm::vec3(0.f, size.y * 0.5f, 0.f));
    b.AddComponent<BoxCollider>().size = size;
}

// A row of three buildings along x, streets between them.
void CityBlock(GameObject& root, float z) {
    const float heights[] = {12.f, 8.f, 16.f};
    // With 10 m wide buildings these centres give x spans of 53-63, 70-80 and 87-97, so the
    // streets are 7 m wide.
    const float xs[] = {58.f, 75.f, 92.f};
    for (int i = 0; i < 3; ++i)
        Building(root, "Building", {xs[i], 0.f, z}, {10.f, heights[i], 12.f});
}

// Kerb walls round the city, open in the middle of each side.
void CityBorders(GameObject& root) {
    constexpr float kHigh = 1.2f, kThick = 0.5f, kGap = 10.f;
    const float cx = (kCityMinX + kCityMaxX) * 0.5f, cz = (kCityMinZ + kCityMaxZ) * 0.5f;
    const float w = kCityMaxX - kCityMinX, d = kCityMaxZ - kCityMinZ;
    // Length of one wall piece, half of what a side has left after the gap: (50 - 10) / 2 = 20
    // along x and (60 - 10) / 2 = 25 along z. On the south side the pieces are centred at x = 60
    // and 90, spanning 50-70 and 80-100, which leaves 70-80 open.
    const float halfX = (w - kGap) * 0.5f, halfZ = (d - kGap) * 0.5f;
    for (const float side : {-1.f, 1.f}) {
        for (const float end : {-1.f, 1.f}) {
            // Along x, on the south and north sides.
            Building(root, "Kerb", {cx + end * (kGap + halfX) * 0.5f, 0.f, cz + side * d * 0.5f},
                     {halfX, kHigh, kThick});
            // Along z, on the west and east sides.
            Building(root, "Kerb", {cx + side * w * 0.5f, 0.f, cz + end * (kGap + halfZ) * 0.5f},
                     {kThick, kHigh, halfZ});
        }
    }
}

const Template& CityBlock1() {
    static const Template t{"CityBlock1", [](GameObject& root) { CityBlock(root, -3.f); }};
    return t;
}
const Template& CityBlock2() {
    static const Template t{"CityBlock2", [](GameObject& root) { CityBlock(root, 27.f); }};
    return t;
}
const Template& CityBoarders() {
    static const Template t{"CityBoarders", [](GameObject& root) { CityBorders(root); }};
    return t;
}

// A one-shot effect that removes itself, shown as a burst in a colour of its own.
Color EffectColor(const std::string& name) {
    static constexpr Color kColors[] = {{1.f, 0.55f, 0.1f, 1.f}, {0.9f, 0.1f, 0.1f, 1.f},
                                        {1.f, 0.9f, 0.3f, 1.f},  {0.4f, 0.8f, 1.f, 1.f},
                                        {0.6f, 1.f, 0.4f, 1.f},  {0.9f, 0.5f, 1.f, 1.f}};
    size_t h = 0;
    // The cast keeps the hash independent of whether char is signed. With a 64-bit size_t,
    // "HitDust" gives remainder 1, the red entry. Two names may share a colour, but one name keeps
    // its own from run to run.
    for (char c : name) h = h * 31 + static_cast<unsigned char>(c);
    return kColors[h % std::size(kColors)];
}

Template Effect(const char* name, float seconds) {
    // The name is copied into the closure because the builder runs later, when the caller's
    // pointer may no longer be valid.
    return {name, [name = std::string(name), seconds](GameObject& root) {
                root.AddComponent<ParticleSplash>();
                auto& burst = root.AddComponent<ParticleEmitter>();
                burst.color = EffectColor(name);
                // The floor of 0.2 s applies to the particles only; the object's removal below
                // still uses `seconds` unchanged.
                burst.lifetime = std::max(seconds, 0.2f);
                root.AddComponent<Destroy5>().delay = seconds;
            }};
}

struct Effects {
    std::vector<Template> hits, indexed, ability;
};
const Effects& EffectTemplates() {
    static const Effects e{
        {Effect("HitSpark", 1.f), Effect("HitDust", 1.f), Effect("HitBlood", 1.f)},
        {Effect("FightSpawnEffect", 2.f), Effect("FightDeathEffect", 2.f)},
        {Effect("ElectroSparks", 1.5f), Effect("VortexRocks", 1.5f)},
    };
    return e;
}

// Returns addresses of the elements of `list`, in order, so the list must outlive the result and
// never be resized; the static in EffectTemplates meets both. `spare` repeats the first pointer at
// the end: three hit effects give four entries. An empty list stays empty.
std::vector<const Template*> Pointers(const std::vector<Template>& list, bool spare) {
    std::vector<const Template*> out;
    for (const Template& t : list) out.push_back(&t);
    if (spare && !out.empty()) out.push_back(out.front());
    return out;
}

void BuildGround(GameObject& level) {
    GameObject& ground = Child(level, "Ground");
    ground.transform().SetPosition({-kLevelHalfSize, 0.f, -kLevelHalfSize});
    auto& field = ground.AddComponent<TerrainCollider>();
    // One more sample than cells, so that both edges have one. The cast truncates: unless the
    // level's full width is a multiple of kCell, the ground ends short of the far fences.
    const int n = static_cast<int>(2.f * kLevelHalfSize / kCell) + 1;
    field.resolutionX = field.resolutionZ = n;
    field.cellSizeX = field.cellSizeZ = kCell;
    field.heights.resize(static_cast<size_t>(n) * static_cast<size_t>(n));
    // Rows run along z with x varying fastest. Sample (0, 0) is the corner at minus the half size,
    // matching the ground object's position above.
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x)
            field.heights[static_cast<size_t>(z * n + x)] =
                GroundHeight(-kLevelHalfSize + kCell * static_cast<float>(x),
                             -kLevelHalfSize + kCell * static_cast<float>(z));

    // The world's edge: touching it removes an animal.
    const float h = kLevelHalfSize;
    // Each wall is 1 m thick and centred half a metre outside the edge, so its inner face lies
    // exactly on it. The extra 2 m of length closes the corners.
    for (const auto& [center, size] :
         {std::pair{glm::vec3(0.f, 5.f, h + 0.5f), glm::vec3(2.f * h + 2.f, kFenceHeight, 1.f)},
          std::pair{glm::vec3(0.f, 5.f, -h - 0.5f), glm::vec3(2.f * h + 2.f, kFenceHeight, 1.f)},
          std::pair{glm::vec3(h + 0.5f, 5.f, 0.f), glm::vec3(1.f, kFenceHeight, 2.f * h + 2.f)},
          std::pair{glm::vec3(-h - 0.5f, 5.f, 0.f), glm::vec3(1.f, kFenceHeight, 2.f * h + 2.f)}}) {
        GameObject& fence = Child(level, "Boundery");
        fence.SetTag("Boundery");
        fence.transform().SetPosition(center);
        fence.AddComponent<BoxCollider>().size = size;
    }
    level.AddComponent<SpawnCity>();
    auto& city = *level.GetComponent<SpawnCity>();
    // Only the templates are handed over; no building is created here.
    city.CityBlock1 = &CityBlock1();
    city.CityBlock2 = &CityBlock2();
    city.CityBoarders = &CityBoarders();
}

// Points on a sunflower spiral between two radii, off the city and on the ground; the last one
// is the spare the picks never draw.
GameObject& Points(GameObject& level, const char* name, int count, float inner, float outer,
                   float turn) {
    GameObject& points = Child(level, name);
    int made = 0;
    // Rejected candidates are replaced by going further along the spiral, with at most four tries
    // per wanted point. If those run out, fewer than `count` points are made.
    for (int k = 0; made < count && k < count * 4; ++k) {
        // The square root stops the points from crowding near the inner radius. For the animals, k
        // = 0 gives 22 + 86 * sqrt(0.5 / 30), about 33 m. From k = `count` on, r exceeds `outer`,
        // so the check below limits x and z to a square and late points can land in its corners.
        const float r = inner + (outer - inner) * std::sqrt((static_cast<float>(k) + 0.5f) /
                                                            static_cast<float>(count));
        // The golden angle in radians, which keeps successive points from lining up in spokes.
        // `turn` rotates the whole spiral, so the artefact points don't follow the animals'
        // directions.
        const float a = turn + 2.39996323f * static_cast<float>(k);
        const float x = r * std::cos(a), z = r * std::sin(a);
        if (InCity(x, z, 4.f) || std::fabs(x) > outer || std::fabs(z) > outer) continue;
        Child(points, "Point" + std::to_string(made))
            .transform()
            .SetPosition({x, GroundHeight(x, z), z});
        // Counts accepted points only, so the names run on without gaps.
        ++made;
    }
    // The spare stands where the others do; it is never drawn.
    Child(points, "Spare").transform().SetPosition({0.f, 0.f, 30.f});
    return points;
}

void BuildPlayerStart(GameObject& game) {
    GameObject& start = Child(game, "PlayerStart");
    GameObject& points = Child(game, "SpawnPoints");
    auto& spawn = points.AddComponent<PositionManager>();
    spawn.player = start.transform();
    for (const glm::vec3& p : kPlayerStarts) Child(points, "SpawnPoint").transform().SetPosition(p);
}

void BuildEffects(GameObject& game) {
    GameObject& effects = Child(game, "Effects");
    const Effects& e = EffectTemplates();
    auto& hits = effects.AddComponent<ParticleManager>();
    hits.Particles = Pointers(e.hits, true);
    hits.indexedParticles = Pointers(e.indexed, false);
    effects.AddComponent<EnemyParticleManager>().Particles = Pointers(e.ability, false);
    effects.AddComponent<RandomCoinGenerator>();
}

void BuildPopulations(GameObject& level) {
    GameObject& animals = Points(level, "AnimalPoints", kAnimalPoints, 22.f, 108.f, 0.f);
    GameObject& parent = Child(level, "Dinos");
    std::vector<Ref<GameObject>> spawners;
    // The index ties everything together: spawner i takes entry i of the totals and the lists for
    // dinosaur i, and lands at position i of DinosList. All spawners share one set of points and
    // one parent.
    for (int i = 0; i < kDinosaurCount; ++i) {
        const auto k = static_cast<size_t>(i);
        GameObject& o =
            Child(level, "DinoSpawner" + std::string(i < 10 ? "0" : "") + std::to_string(i));
        o.SetActive(false);  // the level's controller switches on the played dinosaur's
        auto& s = o.AddComponent<DinoSpawner>();
        s.TotalAllayDinos = kPreyTotal[k];
        s.TotalEnemyDinos = kEnemyTotal[k];
        s.TotalGemsDinos = kGemTotal[k];
        s.DinosSpawner = PreyList(i);
        s.EnemiesSpawner = EnemyList(i);
        s.GemDino = &GemDinosaurTemplate();
        s.Dinospoint = animals.transform();
        s.DinoParent = parent.transform();
        spawners.emplace_back(o);
    }
    level.AddComponent<LevelContrller>().DinosList = std::move(spawners);

    GameObject& spots = Points(level, "ArtefactPoints", kArtefactPoints, 15.f, 100.f, 1.f);
    GameObject& placed = Child(level, "Artefacts");
    auto& artefacts = Child(level, "ArtefactSpawner").AddComponent<ArteFactSpawner>();
    artefacts.artefactsArray = ArtefactList();
    artefacts.Dinospoint = spots.transform();
    artefacts.DinoParent = placed.transform();
    artefacts.Totalartefacts = kArtefactTotal;
}

}  // namespace

// Each hill adds its full height at the centre, half of it at half the radius and nothing at the
// rim: the first gives 5.5, 2.75 and 0. The city and 6 m around it are flat.
float GroundHeight(float x, float z) {
    if (InCity(x, z, 6.f)) return 0.f;
    float h = 0.f;
    for (const Hill& hill : kHills) {
        const float d = std::hypot(x - hill.x, z - hill.z);
        if (d < hill.radius) h += hill.height * 0.5f * (1.f + std::cos(kPi * d / hill.radius));
    }
    return h;
}

void BuildLevel(GameObject& game) {
    // Also for a build the first agent asks for (play entered without the button).
    game.world().Module<NavMesh>().layerMask = NavigationLayers();
    BuildPlayerStart(game);
    BuildEffects(game);
    GameObject& level = Child(game, "Level");
    BuildGround(level);
    BuildPopulations(level);
}

// Every layer except the artefacts', so that artefacts leave no mark on the walkable mesh.
// BuildLevel and BuildNavigation both take the mask from here, so either way of building uses the
// same layers.
int NavigationLayers() {
    return ~(1 << kArtefactLayer);
}

bool BuildNavigation(World& world) {
    NavMesh& mesh = world.Module<NavMesh>();
    // A failed build returns before anything is logged, so the caller has to act on the result.
    if (!mesh.Build(NavigationLayers())) return false;
    char line[96];
    std::snprintf(line, sizeof line, "Level: navigation mesh of %d tiles, %d polygons in %.0f ms.",
                  mesh.tileCount(), mesh.polygonCount(), mesh.lastBuildMilliseconds());
    Log::Info(line);
    return true;
}

}  // namespace game::data
