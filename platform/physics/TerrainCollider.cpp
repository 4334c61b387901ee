#include "platform/physics/TerrainCollider.hpp"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Transform.hpp"
#include "platform/physics/Physics.hpp"

namespace platform {

TerrainCollider::TerrainCollider() = default;

TerrainCollider::~TerrainCollider() {
    // The shape reads our copy of the heights; it must go first.
    ReleaseBullet();
}

std::unique_ptr<btCollisionShape> TerrainCollider::BuildShape(const glm::vec3& scale,
                                                              glm::vec3& offset) {
    auto fail = [&](const std::string& why) {
        Log::Error("TerrainCollider on " + gameObject().name() + ": " + why +
                   "; it takes no part in physics.");
        return std::unique_ptr<btCollisionShape>();
    };
    if (resolutionX < 2 || resolutionZ < 2)
        return fail("resolution " + std::to_string(resolutionX) + "x" +
                    std::to_string(resolutionZ) + " is below 2x2");
    if (!(cellSizeX > 0.f) || !(cellSizeZ > 0.f)) return fail("cell sizes must be positive");
    const size_t count = size_t(resolutionX) * size_t(resolutionZ);
    if (heights.size() != count)
        return fail(std::to_string(heights.size()) + " heights for " + std::to_string(count) +
                    " samples");
    for (float h : heights)
        if (!std::isfinite(h)) return fail("a height is not finite");
    builtHeights_ = heights;
    builtResolutionX_ = resolutionX;
    builtResolutionZ_ = resolutionZ;
    builtCellSizeX_ = cellSizeX;
    builtCellSizeZ_ = cellSizeZ;
    ++builtCount_;
    builtScale_ = glm::abs(scale);
    builtSteepestRise_ = 0.f;
    for (int j = 0; j + 1 < resolutionZ; ++j) {
        for (int i = 0; i + 1 < resolutionX; ++i) {
            const size_t k = size_t(j) * size_t(resolutionX) + size_t(i);
            const float c[4] = {builtHeights_[k], builtHeights_[k + 1],
                                builtHeights_[k + size_t(resolutionX)],
                                builtHeights_[k + size_t(resolutionX) + 1]};
            const auto [a, b] = std::minmax_element(c, c + 4);
            builtSteepestRise_ = std::max(builtSteepestRise_, *b - *a);
        }
    }
    const auto [lo, hi] = std::minmax_element(builtHeights_.begin(), builtHeights_.end());
    minHeight_ = *lo;
    maxHeight_ = *hi;
    // Bullet centres the field on its box; our origin is the first sample's corner.
    offset = glm::vec3((resolutionX - 1) * cellSizeX * 0.5f, (minHeight_ + maxHeight_) * 0.5f,
                       (resolutionZ - 1) * cellSizeZ * 0.5f);
    builtOffset_ = offset;
    auto shape = std::make_unique<btHeightfieldTerrainShape>(
        resolutionX, resolutionZ, builtHeights_.data(), minHeight_, maxHeight_, 1, false);
    const glm::vec3 s = glm::abs(scale);
    shape->setLocalScaling(btVector3(cellSizeX * s.x, s.y, cellSizeZ * s.z));
    return shape;
}

Bounds TerrainCollider::LocalBounds() const {
    const glm::vec3 lo(0.f, minHeight_, 0.f);
    const glm::vec3 hi((resolutionX - 1) * cellSizeX, maxHeight_, (resolutionZ - 1) * cellSizeZ);
    // With a resolution still at 0 the far corner would fall below the near one; the max flattens
    // the box instead.
    return Bounds::FromMinMax(lo, glm::max(lo, hi));
}

const TerrainCollider::Grid* TerrainCollider::UnturnedGrid() const {
    const Transform& t = transform();
    Grid& g = grid_;
    if (g.version == t.version() && g.built == builtCount_) return g.usable ? &g : nullptr;
    g.version = t.version();
    g.built = builtCount_;
    g.usable = false;
    const int nx = builtResolutionX_, nz = builtResolutionZ_;
    if (nx < 2 || nz < 2 || builtHeights_.size() != size_t(nx) * size_t(nz)) return nullptr;
    const glm::quat q = t.rotation();
    if (q.x != 0.f || q.y != 0.f || q.z != 0.f || q.w != 1.f) return nullptr;
    // Where Bullet has the field: its object at the shape's offset from ours (the field's box
    // centre), its grid scaled as when it was built.
    g.scale = glm::dvec3(builtScale_);
    g.cellX = double(builtCellSizeX_) * g.scale.x;
    g.cellZ = double(builtCellSizeZ_) * g.scale.z;
    const glm::dvec3 centre(t.TransformPoint(builtOffset_));
    g.corner = centre - glm::dvec3(double(nx - 1) * g.cellX * 0.5,
                                   (double(minHeight_) + double(maxHeight_)) * 0.5 * g.scale.y,
                                   double(nz - 1) * g.cellZ * 0.5);  // sample (0, 0)
    const double reach =
        std::max(std::abs(g.corner.x), std::abs(g.corner.z)) + std::max(g.cellX * nx, g.cellZ * nz);
    const double cellMax = std::max(g.cellX, g.cellZ), cellMin = std::min(g.cellX, g.cellZ);
    // Cells too small against their coordinates to keep their shape in float are not told.
    if (!(cellMin > 1e-4 * (reach + 1.0)) || !(g.scale.y > 0.0) || !std::isfinite(reach))
        return nullptr;
    // Bullet's edge tolerance lets a hit land outside its triangle by up to 1e-4 of the
    // normal's length over an edge's; ten times that for the steepest cell of the field.
    const double rise = double(builtSteepestRise_) * g.scale.y;
    g.reachOut = 1e-3 * cellMax * std::sqrt(2.0 * rise * rise + cellMax * cellMax) / cellMin;
    if (!(g.reachOut < 0.5 * cellMin)) return nullptr;
    g.rounding = 1e-5 * (reach + cellMax) + 1e-4 * cellMax + 1e-6;
    g.low = g.corner.y + double(minHeight_) * g.scale.y;
    g.high = g.corner.y + double(maxHeight_) * g.scale.y;
    g.usable = true;
    return &g;
}

namespace {
// Room for Bullet's float rounding of the field's vertices and of a cast.
double Rounding(const glm::dvec3& lo, const glm::dvec3& hi, double size) {
    const double reach = std::max({std::abs(lo.x), std::abs(lo.y), std::abs(lo.z), std::abs(hi.x),
                                   std::abs(hi.y), std::abs(hi.z)});
    return 1e-5 * reach + 1e-4 * size + 1e-6;
}
}  // namespace

bool TerrainCollider::CellsNear(const Grid& g, const glm::dvec3& lo, const glm::dvec3& hi, int& i0,
                                int& i1, int& j0, int& j1) const {
    const double margin = Rounding(lo, hi, std::max(g.cellX, g.cellZ)) + g.reachOut;
    auto cells = [&](double from, double to, double origin, double size, int samples, int& first,
                     int& last) {
        const double a = std::floor((from - margin - origin) / size);
        const double b = std::floor((to + margin - origin) / size);
        first = int(std::clamp(a, 0.0, double(samples - 2)));
        last = int(std::clamp(b, 0.0, double(samples - 2)));
        return a <= double(samples - 2) && b >= 0.0;
    };
    return cells(lo.x, hi.x, g.corner.x, g.cellX, builtResolutionX_, i0, i1) &&
           cells(lo.z, hi.z, g.corner.z, g.cellZ, builtResolutionZ_, j0, j1);
}

bool TerrainCollider::SurelyMissedBy(const glm::vec3& from, const glm::vec3& to) const {
    const Grid* g = UnturnedGrid();
    if (!g) return false;
    const double cellMin = std::min(g->cellX, g->cellZ);
    const double ylo = std::min(double(from.y), double(to.y));
    const double yhi = std::max(double(from.y), double(to.y));
    const double yRounding = 1e-5 * std::max(std::abs(ylo), std::abs(yhi));
    // A hit outside its triangle stands above the triangle's highest corner (or below its
    // lowest) by at most the slope times that distance.
    auto clear = [&](double low, double high) {
        const double margin = ((high - low) / cellMin + 1.0) * g->reachOut + g->rounding +
                              yRounding + 1e-4 * (high - low) + 1e-3;
        return ylo > high + margin || yhi < low - margin;
    };
    if (clear(g->low, g->high)) return true;  // clear of the whole field
    // The cells under it, with room for the rounding and for hits outside their triangle.
    const double m = g->rounding + yRounding + g->reachOut;
    const double xlo = std::min(double(from.x), double(to.x)) - m - g->corner.x;
    const double xhi = std::max(double(from.x), double(to.x)) + m - g->corner.x;
    const double zlo = std::min(double(from.z), double(to.z)) - m - g->corner.z;
    const double zhi = std::max(double(from.z), double(to.z)) + m - g->corner.z;
    const double lastX = double(builtResolutionX_ - 2), lastZ = double(builtResolutionZ_ - 2);
    const double a = std::floor(xlo / g->cellX), b = std::floor(xhi / g->cellX);
    const double c = std::floor(zlo / g->cellZ), d = std::floor(zhi / g->cellZ);
    if (a > lastX || b < 0.0 || c > lastZ || d < 0.0) return true;  // off the field
    const int i0 = int(std::clamp(a, 0.0, lastX)), i1 = int(std::clamp(b, 0.0, lastX));
    const int j0 = int(std::clamp(c, 0.0, lastZ)), j1 = int(std::clamp(d, 0.0, lastZ));
    // Long casts cross many cells: not worth telling.
    if ((i1 - i0 + 2) * (j1 - j0 + 2) > 16) return false;
    const size_t nx = size_t(builtResolutionX_);
    float low = INFINITY, high = -INFINITY;
    for (int j = j0; j <= j1 + 1; ++j) {
        const float* row = builtHeights_.data() + size_t(j) * nx;
        for (int i = i0; i <= i1 + 1; ++i) {
            low = std::min(low, row[i]);
            high = std::max(high, row[i]);
        }
    }
    return clear(g->corner.y + double(low) * g->scale.y, g->corner.y + double(high) * g->scale.y);
}

bool TerrainCollider::HitNormalSigns(const LineSegment* segments, size_t count, int axis,
                                     unsigned& signs) const {
    const Grid* grid = axis == 0 || axis == 2 ? UnturnedGrid() : nullptr;
    if (!grid) return false;
    const Grid& g = *grid;
    if (count == 0) return true;
    glm::dvec3 lo(INFINITY), hi(-INFINITY);
    for (size_t k = 0; k < count; ++k) {
        lo = glm::min(lo, glm::min(glm::dvec3(segments[k].start), glm::dvec3(segments[k].end)));
        hi = glm::max(hi, glm::max(glm::dvec3(segments[k].start), glm::dvec3(segments[k].end)));
    }
    int i0, i1, j0, j1;
    if (!CellsNear(g, lo, hi, i0, i1, j0, j1)) return true;  // off the field: nothing to hit
    // The directions the casts come from (most probes share one).
    glm::dvec3 dirs[8];
    size_t dirCount = 0;
    bool manyDirs = false;
    for (size_t k = 0; k < count && !manyDirs; ++k) {
        const glm::dvec3 d = glm::dvec3(segments[k].end) - glm::dvec3(segments[k].start);
        const double len = glm::length(d);
        if (!(len > 0.0)) continue;  // a cast that goes nowhere finds nothing
        const glm::dvec3 u = d / len;
        bool known = false;
        for (size_t m = 0; m < dirCount && !known; ++m) known = glm::dot(dirs[m], u) > 1.0 - 1e-9;
        if (known) continue;
        if (dirCount == 8)
            manyDirs = true;
        else
            dirs[dirCount++] = u;
    }
    if (manyDirs) return false;
    const int nx = builtResolutionX_;
    auto h = [&](int i, int j) {
        return double(builtHeights_[size_t(j) * size_t(nx) + size_t(i)]);
    };
    for (int j = j0; j <= j1; ++j) {
        for (int i = i0; i <= i1; ++i) {
            const double h00 = h(i, j), h10 = h(i + 1, j), h01 = h(i, j + 1), h11 = h(i + 1, j + 1);
            const double gx[2] = {(h10 - h00) * g.scale.y / g.cellX,
                                  (h11 - h01) * g.scale.y / g.cellX};
            const double gz[2] = {(h01 - h00) * g.scale.y / g.cellZ,
                                  (h11 - h10) * g.scale.y / g.cellZ};
            // A hit's normal faces the cast's start: the upward normal (-gx, 1, -gz) for a cast
            // coming down onto the triangle, turned round for one coming up from below.
            bool fromAbove = true, fromBelow = true;
            for (size_t m = 0; m < dirCount; ++m) {
                for (double x : gx) {
                    for (double z : gz) {
                        const glm::dvec3 n(-x, 1.0, -z);
                        const double along = glm::dot(n, dirs[m]) / glm::length(n);
                        fromAbove = fromAbove && along < -1e-3;
                        fromBelow = fromBelow && along > 1e-3;
                    }
                }
            }
            // Bullet's float cross products keep the sign of each height difference or give 0.
            for (double slope : axis == 0 ? gx : gz) {
                const unsigned up = slope < 0.0   ? Physics::kSignPositive
                                    : slope > 0.0 ? Physics::kSignNegative
                                                  : 0u;
                const unsigned down = up == Physics::kSignPositive   ? Physics::kSignNegative
                                      : up == Physics::kSignNegative ? Physics::kSignPositive
                                                                     : 0u;
                signs |= Physics::kSignZero;
                if (!fromBelow) signs |= up;
                if (!fromAbove) signs |= down;
            }
        }
    }
    return true;
}

float TerrainCollider::SampleHeight(const glm::vec3& world) const {
    if (resolutionX < 2 || resolutionZ < 2 || heights.size() != size_t(resolutionX) * resolutionZ ||
        !(cellSizeX > 0.f) || !(cellSizeZ > 0.f))
        return 0.f;
    const glm::vec3 local = transform().InverseTransformPoint(world);
    const float gx = local.x / cellSizeX, gz = local.z / cellSizeZ;
    if (gx < 0.f || gz < 0.f || gx > float(resolutionX - 1) || gz > float(resolutionZ - 1))
        return 0.f;
    // A point on the far edge belongs to the last cell: with 3 samples, gx = 2 gives x = 1 and fx
    // = 1, keeping x + 1 in range.
    const int x = std::min(int(gx), resolutionX - 2), z = std::min(int(gz), resolutionZ - 2);
    const float fx = gx - float(x), fz = gz - float(z);
    auto h = [&](int i, int j) { return heights[size_t(j) * resolutionX + size_t(i)]; };
    // Same split as the collision triangles: the diagonal from (x+1, z) to (x, z+1).
    float y;
    // Each half is a plane through three corners. Heights 0, 1 and 2 at (x, z), (x+1, z) and (x,
    // z+1) give 1.25 at fx = 0.25, fz = 0.5.
    if (fx + fz <= 1.f)
        y = h(x, z) + (h(x + 1, z) - h(x, z)) * fx + (h(x, z + 1) - h(x, z)) * fz;
    else
        y = h(x + 1, z + 1) + (h(x, z + 1) - h(x + 1, z + 1)) * (1.f - fx) +
            (h(x + 1, z) - h(x + 1, z + 1)) * (1.f - fz);
    return transform().TransformPoint(glm::vec3(local.x, y, local.z)).y;
}

}  // namespace platform
