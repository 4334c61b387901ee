// A height field collider: a grid of heights from the object's position along +x and +z.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/physics/Collider.hpp"

namespace platform {

class TerrainCollider : public Collider {
  public:
    TerrainCollider();
    ~TerrainCollider() override;

    int resolutionX = 0;  // samples along x
    int resolutionZ = 0;  // samples along z
    float cellSizeX = 1.f;
    float cellSizeZ = 1.f;
    std::vector<float> heights;  // row-major, x fastest: heights[z * resolutionX + x]

    // Height of the surface at a world point's x/z (bilinear over the cell), 0 outside.
    float SampleHeight(const glm::vec3& world) const;
    bool ContainsPoint(const glm::vec3&) const override { return false; }

    // A segment that passes clear above (or below) every sample of the cells under it.
    bool SurelyMissedBy(const glm::vec3& from, const glm::vec3& to) const override;
    // Known for an unturned field: the normal of any triangle of a cell slopes along x as one
    // of the cell's two x edges does, and along z as one of its z edges, whichever way the
    // cell is cut.
    bool HitNormalSigns(const LineSegment* segments, size_t count, int axis,
                        unsigned& signs) const override;

  protected:
    std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale,
                                                 glm::vec3& offset) override;
    Bounds LocalBounds() const override;
    bool isConcave() const override { return true; }

  private:
    // An unturned field's placing in world space, kept while its transform and shape stay.
    struct Grid {
        uint64_t version = ~uint64_t{0}, built = 0;
        bool usable = false;
        glm::dvec3 corner{0.0}, scale{1.0};
        double cellX = 0.0, cellZ = 0.0;
        double reachOut = 0.0;         // how far outside its triangle Bullet may put a hit
        double rounding = 0.0;         // Bullet's float rounding of anything over the field, in x/z
        double low = 0.0, high = 0.0;  // the lowest and highest samples, in world space
    };
    const Grid* UnturnedGrid() const;
    // The cells (inclusive ranges) a hit of a cast within x/z lo..hi may belong to; false when
    // none is near.
    bool CellsNear(const Grid& g, const glm::dvec3& lo, const glm::dvec3& hi, int& i0, int& i1,
                   int& j0, int& j1) const;

    std::vector<float> builtHeights_;  // Bullet reads the samples in place
    float minHeight_ = 0.f, maxHeight_ = 0.f;
    // The grid Bullet was given.
    int builtResolutionX_ = 0, builtResolutionZ_ = 0;
    float builtCellSizeX_ = 0.f, builtCellSizeZ_ = 0.f;
    float builtSteepestRise_ = 0.f;  // the largest height difference within one cell
    glm::vec3 builtScale_{1.f};      // the shape's scaling, and its origin in object space
    glm::vec3 builtOffset_{0.f};
    uint64_t builtCount_ = 0;
    mutable Grid grid_;
};

}  // namespace platform
