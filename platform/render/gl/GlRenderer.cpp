#include "platform/render/gl/GlRenderer.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/CapsuleCollider.hpp"
#include "platform/physics/CharacterController.hpp"
#include "platform/physics/MeshCollider.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/physics/TerrainCollider.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/DebugLines.hpp"
#include "platform/render/ParticleEmitter.hpp"
#include "platform/render/RenderSettings.hpp"
#include "platform/render/SkinnedMeshRenderer.hpp"
#include "platform/render/gl/GlFunctions.hpp"

namespace platform {
namespace {

constexpr float kPi = 3.14159265f;

// Lit per vertex: the software renderer's cost is in the fragments, and the primitives are
// small or flat enough that a light per corner looks the same.
const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aColor;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iColor;
uniform mat4 uViewProj;
uniform bool uTerrain;
uniform mat4 uTerrainModel;
uniform vec3 uAmbient;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform float uFogDensity;
out vec3 vColor;
void main() {
    mat4 model = uTerrain ? uTerrainModel : iModel;
    vec4 tint = uTerrain ? vec4(1.0) : iColor;
    vec4 world = model * vec4(aPos, 1.0);
    gl_Position = uViewProj * world;
    vec3 n = normalize(mat3(model) * aNormal);
    vec3 base = aColor * tint.rgb;
    float sun = max(dot(n, -uSunDir), 0.0);
    float sky = 0.5 + 0.5 * n.y;
    vec3 lit = base * (uAmbient * (0.6 + 0.6 * sky) + uSunColor * sun);
    vec3 c = tint.a > 1.5 ? base : lit;  // alpha 2 marks unlit (particles)
    float fog = clamp(exp(-length(world.xyz - uEye) * uFogDensity), 0.0, 1.0);
    vColor = mix(uFogColor, c, fog);
}
)";

// Light and fog are already mixed into vColor per vertex. Writing alpha 1 keeps the unlit marker 2
// out of the framebuffer.
const char* kLitFragment = R"(#version 330 core
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

// Segment ends are already in world space, so there is no model matrix; lines take neither light
// nor fog.
const char* kLineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aColor;
uniform mat4 uViewProj;
out vec3 vColor;
void main() {
    gl_Position = uViewProj * vec4(aPos, 1.0);
    vColor = aColor;
}
)";

const char* kLineFragment = R"(#version 330 core
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

// Gives 0 on failure, with the driver's log (cut to 1023 characters and a terminator) in error. On
// success the caller owns the shader.
unsigned Compile(GLenum kind, const char* source, std::string& error) {
    const unsigned s = gl::CreateShader(kind);
    gl::ShaderSource(s, 1, &source, nullptr);
    gl::CompileShader(s);
    GLint ok = 0;
    gl::GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        gl::GetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader: ") + log;
        gl::DeleteShader(s);
        return 0;
    }
    return s;
}

// The fragment shader is compiled only once the vertex shader has passed, so error keeps the
// message of the first failure.
unsigned Link(const char* vs, const char* fs, std::string& error) {
    const unsigned v = Compile(GL_VERTEX_SHADER, vs, error);
    const unsigned f = v ? Compile(GL_FRAGMENT_SHADER, fs, error) : 0;
    if (!v || !f) return 0;
    const unsigned p = gl::CreateProgram();
    gl::AttachShader(p, v);
    gl::AttachShader(p, f);
    gl::LinkProgram(p);
    // GL only flags an attached shader for deletion and frees it along with the program, so the
    // program keeps working.
    gl::DeleteShader(v);
    gl::DeleteShader(f);
    GLint ok = 0;
    gl::GetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        gl::GetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("program: ") + log;
        gl::DeleteProgram(p);
        return 0;
    }
    return p;
}

// Nine floats per vertex: position, normal, colour. The stride in UploadMesh and the v.size() / 9
// vertex counts in the mesh builders depend on this layout.
void Vertex(std::vector<float>& v, glm::vec3 p, glm::vec3 n, glm::vec3 c = glm::vec3(1.f)) {
    v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b});
}

// A cube of side 1 about the origin. Faces share no corners, since each needs its own flat normal:
// 24 vertices and 36 indices.
void CubeMesh(std::vector<float>& v, std::vector<uint32_t>& idx) {
    const glm::vec3 normals[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                  {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
    for (const glm::vec3& n : normals) {
        // The helper axis must not be parallel to the normal, or the cross product below would be
        // zero; the top and bottom faces therefore use x instead of y.
        const glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        const glm::vec3 w = glm::cross(n, u);
        // Index of the face's first corner: the second face starts after 36 floats, so at vertex
        // 4.
        const auto base = static_cast<uint32_t>(v.size() / 9);
        for (const auto& [a, b] : {std::pair{-1.f, -1.f}, std::pair{1.f, -1.f}, std::pair{1.f, 1.f},
                                   std::pair{-1.f, 1.f}})
            Vertex(v, 0.5f * (n + a * u + b * w), n);
        idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
}

// A ball of radius 0.5, built in rings from the top pole (phi 0) to the bottom one (phi pi): 8
// rings of 13 vertices.
void SphereMesh(std::vector<float>& v, std::vector<uint32_t>& idx) {
    constexpr int kRings = 7, kSegments = 12;
    for (int r = 0; r <= kRings; ++r) {
        const float phi = kPi * static_cast<float>(r) / kRings;
        // The last column repeats the first, so the index loop can use a + 1 at the seam without
        // wrapping round.
        for (int s = 0; s <= kSegments; ++s) {
            const float theta = 2.f * kPi * static_cast<float>(s) / kSegments;
            const glm::vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi),
                              std::sin(phi) * std::sin(theta));
            Vertex(v, 0.5f * n, n);
        }
    }
    for (int r = 0; r < kRings; ++r)
        for (int s = 0; s < kSegments; ++s) {
            // A ring holds 13 vertices, so b lies directly below a: ring 1, segment 0 gives a = 13
            // and b = 26. At the poles one triangle of the pair shrinks to nothing, which draws no
            // pixels.
            const auto a = static_cast<uint32_t>(r * (kSegments + 1) + s);
            const auto b = a + kSegments + 1;
            idx.insert(idx.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
}

// A cylinder of radius 0.5 and height 1 along y. The wall and the caps have separate rim vertices
// because their normals differ.
void CylinderMesh(std::vector<float>& v, std::vector<uint32_t>& idx) {
    constexpr int kSegments = 10;
    for (int s = 0; s <= kSegments; ++s) {
        const float theta = 2.f * kPi * static_cast<float>(s) / kSegments;
        const glm::vec3 n(std::cos(theta), 0.f, std::sin(theta));
        Vertex(v, 0.5f * n + glm::vec3(0, -0.5f, 0), n);
        Vertex(v, 0.5f * n + glm::vec3(0, 0.5f, 0), n);
    }
    for (int s = 0; s < kSegments; ++s) {
        // Wall vertices come in pairs, bottom at even and top at odd indices, so step s starts at
        // 2 * s.
        const auto a = static_cast<uint32_t>(2 * s);
        idx.insert(idx.end(), {a, a + 1, a + 2, a + 2, a + 1, a + 3});
    }
    // The caps are fans about a centre vertex. Doubling y turns -0.5 and 0.5 into the unit normals
    // -1 and 1. Both fans use the same winding although they face opposite ways, which relies on
    // Render drawing with face culling off.
    for (float y : {-0.5f, 0.5f}) {
        const auto centre = static_cast<uint32_t>(v.size() / 9);
        Vertex(v, {0, y, 0}, {0, y * 2.f, 0});
        for (int s = 0; s <= kSegments; ++s) {
            const float theta = 2.f * kPi * static_cast<float>(s) / kSegments;
            Vertex(v, {0.5f * std::cos(theta), y, 0.5f * std::sin(theta)}, {0, y * 2.f, 0});
        }
        for (int s = 0; s < kSegments; ++s)
            idx.insert(idx.end(), {centre, centre + 1 + static_cast<uint32_t>(s),
                                   centre + 2 + static_cast<uint32_t>(s)});
    }
}

// Gives the same value for a name on every run, so colours and particle paths stay put. Going
// through uint8_t makes bytes above 127 hash alike whether char is signed or not; the unsigned
// product wraps round by definition.
uint32_t Hash(const std::string& s) {
    uint32_t h = 2166136261u;
    for (char c : s) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return h;
}

// One byte of the hash as 0 to 1, both ends included. Shifts 0, 8 and 16 pick separate bytes, so
// one hash yields three values; a byte of 128 gives 0.502.
float Unit(uint32_t h, int shift) {
    return static_cast<float>((h >> shift) & 0xff) / 255.f;
}

// Buildings and walls in muted stone and brick tones, told apart by name.
glm::vec4 SolidColor(const GameObject& o) {
    static constexpr glm::vec3 kTones[] = {{0.62f, 0.6f, 0.56f}, {0.55f, 0.5f, 0.45f},
                                           {0.7f, 0.66f, 0.6f},  {0.5f, 0.53f, 0.58f},
                                           {0.66f, 0.5f, 0.42f}, {0.45f, 0.47f, 0.5f}};
    const uint32_t h = Hash(o.name());
    // The second byte varies the brightness from 0.9 to 1.1, so two names that share a tone can
    // still differ. The brightest channel reaches 0.7 * 1.1 = 0.77, below clipping.
    const glm::vec3 c = kTones[h % std::size(kTones)] * (0.9f + 0.2f * Unit(h, 8));
    return {c, 1.f};
}

// A creature's own hue from its mesh's name: warm and earthy so that a red tint reads as red.
glm::vec3 SpeciesColor(const std::string& name) {
    const uint32_t h = Hash(name);
    // The channels start at 0.55, 0.6 and 0.35, so none is ever black and the material colour that
    // Collect multiplies in still shows.
    return {0.55f + 0.3f * Unit(h, 0), 0.6f + 0.3f * Unit(h, 8), 0.35f + 0.3f * Unit(h, 16)};
}

// Rotates about the object's origin, then moves it into place. Scale is left out because
// AddCreature takes its sizes from the collider.
glm::mat4 Frame(const glm::vec3& p, const glm::quat& q) {
    return glm::translate(glm::mat4(1.f), p) * glm::mat4_cast(q);
}

}  // namespace

// GL objects belong to the context, so it must still be current here. Until Init has succeeded, no
// GL call is made.
GlRenderer::~GlRenderer() {
    if (!ready_) return;
    for (GpuMesh& m : meshes_) {
        gl::DeleteVertexArrays(1, &m.vao);
        gl::DeleteBuffers(1, &m.vbo);
        gl::DeleteBuffers(1, &m.ebo);
    }
    for (auto& [field, t] : terrains_) {
        gl::DeleteVertexArrays(1, &t.mesh.vao);
        gl::DeleteBuffers(1, &t.mesh.vbo);
        gl::DeleteBuffers(1, &t.mesh.ebo);
    }
    gl::DeleteBuffers(1, &instanceVbo_);
    gl::DeleteVertexArrays(1, &lineVao_);
    gl::DeleteBuffers(1, &lineVbo_);
    gl::DeleteProgram(litProgram_);
    gl::DeleteProgram(lineProgram_);
}

bool GlRenderer::Init(std::string& error) {
    litProgram_ = Link(kLitVertex, kLitFragment, error);
    // Skipped when the first link fails, so its error text is not overwritten.
    lineProgram_ = litProgram_ ? Link(kLineVertex, kLineFragment, error) : 0;
    if (!litProgram_ || !lineProgram_) return false;
    // Locations stay fixed once a program is linked, so they are looked up once here and not per
    // frame.
    uViewProj_ = gl::GetUniformLocation(litProgram_, "uViewProj");
    uAmbient_ = gl::GetUniformLocation(litProgram_, "uAmbient");
    uSunDir_ = gl::GetUniformLocation(litProgram_, "uSunDir");
    uSunColor_ = gl::GetUniformLocation(litProgram_, "uSunColor");
    uEye_ = gl::GetUniformLocation(litProgram_, "uEye");
    uFogColor_ = gl::GetUniformLocation(litProgram_, "uFogColor");
    uFogDensity_ = gl::GetUniformLocation(litProgram_, "uFogDensity");
    uTerrain_ = gl::GetUniformLocation(litProgram_, "uTerrain");
    uTerrainModel_ = gl::GetUniformLocation(litProgram_, "uTerrainModel");
    uLineViewProj_ = gl::GetUniformLocation(lineProgram_, "uViewProj");

    // Must exist before the meshes are uploaded: their vertex arrays record this buffer as the
    // source of the instance attributes.
    gl::GenBuffers(1, &instanceVbo_);
    // The order must follow the MeshKind values, since Render draws batch k with meshes_[k].
    void (*build[kMeshKinds])(std::vector<float>&, std::vector<uint32_t>&) = {CubeMesh, SphereMesh,
                                                                              CylinderMesh};
    for (int k = 0; k < kMeshKinds; ++k) {
        std::vector<float> v;
        std::vector<uint32_t> idx;
        build[k](v, idx);
        UploadMesh(meshes_[k], v, idx, true);
    }
    gl::GenVertexArrays(1, &lineVao_);
    gl::GenBuffers(1, &lineVbo_);
    gl::BindVertexArray(lineVao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    gl::EnableVertexAttribArray(0);
    // Six floats per vertex: position, then colour 12 bytes in. The vertex array remembers the
    // buffer and this layout, so DrawLines can refill the buffer without setting them again.
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                            reinterpret_cast<void*>(3 * sizeof(float)));
    gl::BindVertexArray(0);
    // Set last, so that Render and the destructor use the GL objects only when they all exist.
    ready_ = true;
    return true;
}

// Every triangle wound counter-clockwise about its corners' normals (by the right hand), so
// back faces can be culled whatever order a mesh was built in.
std::vector<uint32_t> Outward(const std::vector<float>& v, std::vector<uint32_t> idx) {
    const auto at = [&](uint32_t i, size_t offset) {
        const size_t k = size_t(i) * 9 + offset;
        return k + 2 < v.size() ? glm::vec3(v[k], v[k + 1], v[k + 2]) : glm::vec3(0.f);
    };
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        const glm::vec3 a = at(idx[t], 0), b = at(idx[t + 1], 0), c = at(idx[t + 2], 0);
        const glm::vec3 n = at(idx[t], 3) + at(idx[t + 1], 3) + at(idx[t + 2], 3);
        if (glm::dot(glm::cross(b - a, c - a), n) < 0.f) std::swap(idx[t + 1], idx[t + 2]);
    }
    return idx;
}

void GlRenderer::UploadMesh(GpuMesh& mesh, const std::vector<float>& vertices,
                            const std::vector<uint32_t>& unordered, bool instanced) {
    const std::vector<uint32_t> indices = Outward(vertices, unordered);
    if (!mesh.vao) {
        gl::GenVertexArrays(1, &mesh.vao);
        gl::GenBuffers(1, &mesh.vbo);
        gl::GenBuffers(1, &mesh.ebo);
    }
    gl::BindVertexArray(mesh.vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                   vertices.data(), GL_STATIC_DRAW);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ebo);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                   GL_STATIC_DRAW);
    for (int a = 0; a < 3; ++a) {
        gl::EnableVertexAttribArray(static_cast<GLuint>(a));
        gl::VertexAttribPointer(
            static_cast<GLuint>(a), 3, GL_FLOAT, GL_FALSE, 9 * sizeof(float),
            reinterpret_cast<void*>(static_cast<size_t>(a) * 3 * sizeof(float)));
    }
    if (instanced) {
        gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        for (int c = 0; c < 5; ++c) {
            const auto loc = static_cast<GLuint>(3 + c);
            gl::EnableVertexAttribArray(loc);
            gl::VertexAttribPointer(
                loc, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                reinterpret_cast<void*>(static_cast<size_t>(c) * 4 * sizeof(float)));
            gl::VertexAttribDivisor(loc, 1);
        }
    }
    gl::BindVertexArray(0);
    mesh.indexCount = static_cast<int>(indices.size());
}

// The cache is keyed by the collider's address. Stamping the frame on each call is what keeps the
// entry alive through the sweep in Render.
GlRenderer::Terrain& GlRenderer::TerrainFor(const TerrainCollider& field) {
    Terrain& t = terrains_[&field];
    t.seenFrame = frame_;
    const size_t samples = field.heights.size();
    // The mesh is kept as long as the number of samples stays the same; heights are not compared.
    if (t.mesh.vao && t.samples == samples) return t;
    t.samples = samples;
    const int nx = field.resolutionX, nz = field.resolutionZ;
    std::vector<float> v;
    std::vector<uint32_t> idx;
    // A field whose sizes do not fit its samples still gets an upload, but an empty one: its index
    // count is 0 and Render skips it. Testing for 2 first also keeps negative sizes out of the
    // casts.
    if (nx >= 2 && nz >= 2 && samples == static_cast<size_t>(nx) * static_cast<size_t>(nz)) {
        // Samples are stored row by row with x running fastest. Clamping lets border vertices ask
        // for a neighbour beyond the edge and get their own height back.
        auto h = [&](int x, int z) {
            x = std::clamp(x, 0, nx - 1);
            z = std::clamp(z, 0, nz - 1);
            return field.heights[static_cast<size_t>(z * nx + x)];
        };
        v.reserve(samples * 9);
        for (int z = 0; z < nz; ++z)
            for (int x = 0; x < nx; ++x) {
                const float y = h(x, z);
                // The normal leans away from rising ground. With 1 m cells and a rise of 1 m per
                // metre along x, the x part is -2 / 2 = -1, which normalises to (-0.707, 0.707,
                // 0).
                const glm::vec3 n = glm::normalize(
                    glm::vec3((h(x - 1, z) - h(x + 1, z)) / (2.f * field.cellSizeX), 1.f,
                              (h(x, z - 1) - h(x, z + 1)) / (2.f * field.cellSizeZ)));
                // Grass, drier on slopes and heights; a faint patchwork so motion reads.
                const float dry = std::clamp((1.f - n.y) * 4.f + y * 0.02f, 0.f, 1.f);
                // Integer division groups samples in squares of three: x = 2, z = 0 gives 0 and
                // stays plain, x = 3, z = 0 gives 1 and is lighter.
                const float patch = ((x / 3 + z / 3) % 2) ? 0.04f : 0.f;
                // Level ground at height 10 has dry = 0.2, while a 45 degree slope at height 0 has
                // (1 - 0.707) * 4 = 1.17, clamped to full straw colour.
                const glm::vec3 c =
                    glm::mix(glm::vec3(0.33f, 0.55f, 0.24f), glm::vec3(0.58f, 0.52f, 0.34f), dry) +
                    glm::vec3(patch);
                Vertex(v,
                       {static_cast<float>(x) * field.cellSizeX, y,
                        static_cast<float>(z) * field.cellSizeZ},
                       n, c);
            }
        // Two triangles per cell, with b in the next row of samples. Stopping one short keeps a +
        // 1 and b + 1 inside the grid.
        for (int z = 0; z + 1 < nz; ++z)
            for (int x = 0; x + 1 < nx; ++x) {
                const auto a = static_cast<uint32_t>(z * nx + x);
                const auto b = a + static_cast<uint32_t>(nx);
                idx.insert(idx.end(), {a, b, a + 1, a + 1, b, b + 1});
            }
    }
    // Not instanced: the shader takes a terrain's matrix from uTerrainModel and its tint as white.
    UploadMesh(t.mesh, v, idx, false);
    return t;
}

// Among enabled cameras on active objects the highest id wins, whatever the order of the walk.
// Returns null when there is none, and Render then leaves just the sky.
Camera* GlRenderer::ViewCamera(World& world) {
    std::vector<GameObject*> roots;
    world.RootObjects(roots);
    Camera* best = nullptr;
    std::vector<const GameObject*> stack(roots.begin(), roots.end());
    while (!stack.empty()) {
        const GameObject* o = stack.back();
        stack.pop_back();
        // Skipping here also leaves out the children, so an inactive parent hides its whole
        // subtree.
        if (!o->activeSelf()) continue;
        for (Camera* c : o->GetComponents<Camera>())
            if (c->enabled() && (!best || c->id() > best->id())) best = c;
        for (const Transform* child : o->transform().children())
            stack.push_back(&child->gameObject());
    }
    return best;
}

// Tests a bounding sphere against the planes that Render sets before its walk. It rejects what
// lies wholly behind one plane, so something just outside a corner of the view may still pass.
bool GlRenderer::Visible(const glm::mat4& m) const {
    // The unit primitives fit a sphere of radius 0.87 about their centre.
    const glm::vec3 centre(m[3]);
    // Half the diagonal of a unit cube is 0.866, and the longest matrix column scales it: axis
    // lengths of 4, 1 and 1 give a radius of 3.48.
    const float radius =
        0.87f * std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])),
                          glm::length(glm::vec3(m[2]))});
    for (const glm::vec4& plane : planes_)
        if (glm::dot(glm::vec3(plane), centre) + plane.w < -radius) return false;
    return true;
}

// Stretches the unit cylinder from a to b by building its matrix column by column: two axes
// across, one along, and the midpoint as position.
void GlRenderer::AddSegment(const glm::vec3& a, const glm::vec3& b, float radius,
                            const glm::vec4& c) {
    const glm::vec3 d = b - a;
    const float len = glm::length(d);
    // Written as a negation so that a NaN length is refused too; a near-zero one would make the
    // division below meaningless.
    if (!(len > 1e-4f)) return;
    const glm::vec3 y = d / len;
    // The reference must not run nearly parallel to the segment, or the cross product would shrink
    // towards zero. A vertical segment has y.y = 1 and so uses x.
    const glm::vec3 ref = std::abs(y.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 x = glm::normalize(glm::cross(ref, y));
    const glm::vec3 z = glm::cross(x, y);
    glm::mat4 m(1.f);
    // The mesh has radius 0.5, hence the factor 2 across. Along the segment the full vector d is
    // used, as the mesh is 1 long.
    m[0] = glm::vec4(x * 2.f * radius, 0.f);
    m[1] = glm::vec4(d, 0.f);
    m[2] = glm::vec4(z * 2.f * radius, 0.f);
    m[3] = glm::vec4((a + b) * 0.5f, 1.f);
    Add(kCylinder, m, c);
}

// The end spheres are added even when AddSegment drops a zero-length middle, so such a capsule
// still shows as a ball.
void GlRenderer::AddCapsule(const glm::vec3& a, const glm::vec3& b, float radius,
                            const glm::vec4& c) {
    AddSegment(a, b, radius, c);
    for (const glm::vec3& p : {a, b})
        Add(kSphere, glm::scale(glm::translate(glm::mat4(1.f), p), glm::vec3(2.f * radius)), c);
}

void GlRenderer::AddColliders(GameObject& o) {
    const glm::mat4& world = o.transform().localToWorldMatrix();
    for (const auto& comp : o.components()) {
        auto* col = dynamic_cast<Collider*>(comp.get());
        if (!col || !col->enabled() || col->isTrigger) continue;
        const glm::vec4 color = SolidColor(o);
        if (auto* box = dynamic_cast<BoxCollider*>(col)) {
            // Centre and size are applied inside the object's space, so its rotation and scale
            // carry over to the box.
            Add(kCube, glm::scale(glm::translate(world, box->center), box->size), color);
        } else if (auto* ball = dynamic_cast<SphereCollider*>(col)) {
            const glm::vec3 s = o.transform().lossyScale();
            // The largest axis scale, sign dropped, keeps the ball round: radius 0.5 under a scale
            // of (-2, 1, 1) becomes 1.
            const float r = ball->radius * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
            const glm::vec3 p(world * glm::vec4(ball->center, 1.f));
            Add(kSphere, glm::scale(glm::translate(glm::mat4(1.f), p), glm::vec3(2.f * r)), color);
        } else if (auto* cap = dynamic_cast<CapsuleCollider*>(col)) {
            glm::vec3 a, b;
            float r = 0.f;
            cap->WorldSegment(a, b, r);
            AddCapsule(a, b, r, color);
        } else if (auto* cc = dynamic_cast<CharacterController*>(col)) {
            const float r = cc->worldRadius();
            // Distance from the centre to the middle of each end ball: height 2 and radius 0.5
            // give 0.5. The floor of 0 turns a controller shorter than its own diameter into a
            // single ball.
            const float half = std::max(cc->worldHeight() * 0.5f - r, 0.f);
            const glm::vec3 centre = cc->worldCenter();
            AddCapsule(centre - glm::vec3(0, half, 0), centre + glm::vec3(0, half, 0), r, color);
        } else if (auto* field = dynamic_cast<TerrainCollider*>(col)) {
            // Called during the walk so that the mesh is ready and stamped before the sweep in
            // Render. The matrix below carries position alone, so the object's rotation and scale
            // do not affect the drawn terrain.
            TerrainFor(*field);
            visibleTerrains_.emplace_back(field,
                                          glm::translate(glm::mat4(1.f), o.transform().position()));
        } else {
            // Surfaces without a primitive of their own show as their bounds.
            const Bounds b = col->bounds();
            Add(kCube, glm::scale(glm::translate(glm::mat4(1.f), b.center), b.size()), color);
        }
    }
}

// A two-legged body in the creature's own frame (+z forward), its size taken from the collider
// of its root, its legs swinging with the ground it covers.
void GlRenderer::AddCreature(GameObject& model, const Mesh* mesh, const glm::vec4& color,
                             uint64_t key) {
    GameObject& root =
        model.transform().parent() ? model.transform().parent()->gameObject() : model;
    float height = 2.f, width = 1.f, length = 2.5f;
    if (auto* cc = root.GetComponent<CharacterController>()) {
        height = cc->worldHeight();
        width = cc->worldRadius() * 2.f;
        length = std::max(height * 1.3f, width * 2.f);
    } else if (auto* box = root.GetComponent<BoxCollider>()) {
        const glm::vec3 s = box->size * glm::abs(root.transform().lossyScale());
        height = s.y * 0.5f + box->center.y * std::abs(root.transform().lossyScale().y);
        width = s.x;
        length = s.z;
    } else if (auto* cap = root.GetComponent<CapsuleCollider>()) {
        glm::vec3 a, b;
        float r = 0.f;
        cap->WorldSegment(a, b, r);
        height = glm::length(b - a) + 2.f * r;
        width = 2.f * r;
        length = height * 1.3f;
    } else if (mesh && mesh->bounds.x > 0.f && mesh->bounds.y > 0.f && mesh->bounds.z > 0.f) {
        const glm::vec3 s = mesh->bounds * glm::abs(model.transform().lossyScale());
        width = s.x;
        height = s.y;
        length = s.z;
    }
    const BodyShape body = mesh ? mesh->body : BodyShape{};
    length *= std::max(body.length, 0.1f);
    height = std::max(height, 0.2f);
    width = std::max(width, 0.1f);
    length = std::max(length, 0.2f);

    const glm::vec3 pos = root.transform().position();
    Gait& gait = gaits_[key];
    if (gait.seenFrame + 1 < frame_) gait.last = pos;  // new, or back after a while
    const glm::vec3 moved = pos - gait.last;
    gait.phase += glm::length(glm::vec2(moved.x, moved.z)) / std::max(height * 0.35f, 0.05f);
    gait.phase = std::fmod(gait.phase, 2.f * kPi);
    gait.last = pos;
    gait.seenFrame = frame_;

    const glm::mat4 f = Frame(pos, model.transform().rotation());
    // Far away the small parts are a pixel or two: torso, head and legs are enough.
    const bool far = glm::length(pos - eye_) > 45.f * std::max(height, 1.f);
    if (!Visible(glm::scale(glm::translate(glm::mat4(1.f), pos + glm::vec3(0, 0.5f * height, 0)),
                            glm::vec3(std::max({height, width, length}) * 1.2f))))
        return;
    auto at = [&](float x, float y, float z) { return glm::vec3(f * glm::vec4(x, y, z, 1.f)); };
    auto blob = [&](MeshKind kind, glm::vec3 centre, glm::vec3 size, const glm::vec4& c,
                    float pitch = 0.f) {
        glm::mat4 m = glm::translate(f, centre);
        if (pitch != 0.f) m = glm::rotate(m, pitch, glm::vec3(1, 0, 0));
        Add(kind, glm::scale(m, size), c);
    };
    const glm::vec4 belly(glm::vec3(color) * 1.15f, 1.f);
    const glm::vec4 dark(glm::vec3(color) * 0.6f, 1.f);
    const float H = height, W = width, L = length;
    // Torso, neck and head, jaw, eyes.
    blob(kSphere, {0.f, 0.55f * H, 0.f}, {0.8f * W, 0.42f * H, 0.62f * L}, color, -0.15f);
    if (far) {
        blob(kCube, {0.f, 0.85f * H, 0.42f * L}, {0.45f * W, 0.25f * H, 0.32f * L}, color);
        for (float side : {-1.f, 1.f})
            blob(kCube, {side * 0.28f * W, 0.24f * H, 0.f}, {0.2f * W, 0.48f * H, 0.2f * W}, dark);
        ++stats_.creatures;
        return;
    }
    blob(kSphere, {0.f, 0.5f * H, 0.08f * L}, {0.6f * W, 0.3f * H, 0.4f * L}, belly);
    AddSegment(at(0.f, 0.65f * H, 0.22f * L), at(0.f, 0.82f * H, 0.36f * L), 0.16f * W, color);
    // The head, its jaw and eyes, scaled about the neck's top.
    const float k = std::clamp(body.head, 0.3f, 3.f);
    const glm::vec3 neck(0.f, 0.85f * H, 0.36f * L);
    auto head = [&](glm::vec3 p) { return neck + (p - neck) * k; };
    blob(kCube, head({0.f, 0.88f * H, 0.44f * L}), glm::vec3(0.45f * W, 0.2f * H, 0.3f * L) * k,
         color);
    blob(kCube, head({0.f, 0.78f * H, 0.47f * L}), glm::vec3(0.38f * W, 0.06f * H, 0.26f * L) * k,
         belly);
    for (float side : {-1.f, 1.f})
        blob(kSphere, head({side * 0.2f * W, 0.93f * H, 0.5f * L}), glm::vec3(0.06f * H * k),
             {0.08f, 0.06f, 0.05f, 1.f});
    // Spikes down the back, from the neck to the tail's root.
    const int spikes = std::clamp(body.spikes, 0, 12);
    for (int i = 0; i < spikes; ++i) {
        const float t = spikes > 1 ? static_cast<float>(i) / static_cast<float>(spikes - 1) : 0.5f;
        const float z = (0.24f - 0.5f * t) * L, y = (0.86f - 0.14f * t) * H;
        const float size = (0.16f - 0.06f * t) * std::min(W, 0.5f * H);
        glm::mat4 m = glm::rotate(glm::translate(f, {0.f, y, z}), kPi * 0.25f, glm::vec3(1, 0, 0));
        Add(kCube, glm::scale(m, glm::vec3(0.35f * size, size, size)), dark);
    }
    // Tail: tapering, swaying with the gait.
    glm::vec3 prev = at(0.f, 0.55f * H, -0.25f * L);
    for (int i = 1; i <= 3; ++i) {
        const float t = static_cast<float>(i) / 3.f;
        const float sway = 0.12f * W * std::sin(gait.phase + t * 2.f);
        const glm::vec3 next = at(sway * t * 2.f, (0.55f - 0.12f * t) * H,
                                  (-0.25f - 0.3f * t * std::clamp(body.tail, 0.2f, 3.f)) * L);
        AddSegment(prev, next, (0.2f - 0.05f * static_cast<float>(i)) * W * 1.2f, color);
        prev = next;
    }
    // Legs: thigh and shin from the hips to the ground, opposite phases.
    for (float side : {-1.f, 1.f}) {
        const float swing = 0.5f * std::sin(gait.phase + (side > 0.f ? 0.f : kPi));
        const glm::vec3 hip(side * 0.28f * W, 0.48f * H, -0.05f * L);
        const glm::vec3 knee =
            hip + glm::vec3(0.f, -0.26f * H, 0.1f * L + std::sin(swing) * 0.22f * H);
        const glm::vec3 foot(hip.x, 0.02f * H, hip.z + std::sin(swing) * 0.32f * H);
        const float thick = std::clamp(body.legs, 0.3f, 3.f);
        AddSegment(at(hip.x, hip.y, hip.z), at(knee.x, knee.y, knee.z), 0.16f * W * thick, color);
        AddSegment(at(knee.x, knee.y, knee.z), at(foot.x, foot.y, foot.z), 0.1f * W * thick, dark);
        blob(kCube, foot + glm::vec3(0.f, 0.02f * H, 0.06f * L), {0.2f * W, 0.04f * H, 0.18f * L},
             dark);
        // Small arms.
        const glm::vec3 shoulder(side * 0.25f * W, 0.62f * H, 0.2f * L);
        const float reach = std::clamp(body.arms, 0.2f, 3.f);
        AddSegment(at(shoulder.x, shoulder.y, shoulder.z),
                   at(shoulder.x, shoulder.y - 0.12f * H * reach, shoulder.z + 0.1f * L * reach),
                   0.05f * W, dark);
    }
    ++stats_.creatures;
}

// Particles have no stored state: their places are worked out afresh from the clock, so a skipped
// frame changes nothing.
void GlRenderer::AddParticles(GameObject& o) {
    for (ParticleEmitter* e : o.GetComponents<ParticleEmitter>()) {
        // The negated test refuses zero, negative and NaN lifetimes, which the remainder and
        // division below could not handle.
        if (!e->enabled() || !(e->lifetime > 0.f)) continue;
        // Wrapping the age repeats the burst: 2.5 s after the start with a lifetime of 1 gives
        // 0.5. A start ahead of the clock counts as age 0.
        const float age =
            std::fmod(std::max(o.world().unscaledTime() - e->startTime(), 0.f), e->lifetime);
        const float life = age / e->lifetime;
        const glm::vec3 origin = o.transform().position();
        // A negative count draws nothing, and 256 caps the cost of one emitter.
        const int count = std::clamp(e->count, 0, 256);
        const glm::vec4 c(e->color.r, e->color.g, e->color.b, 2.f);  // alpha 2: unlit
        for (int i = 0; i < count; ++i) {
            // Mixing in the index gives particles their own directions, while the name keeps them
            // the same from frame to frame; fresh random numbers would make them jump about.
            const uint32_t h = Hash(o.name()) ^ (static_cast<uint32_t>(i) * 2654435761u);
            const float theta = Unit(h, 0) * 2.f * kPi;
            const float up = 0.3f + 0.7f * Unit(h, 8);
            const float speed = e->speed * (0.5f + 0.5f * Unit(h, 16));
            // up lies between 0.3 and 1, so the vector is never zero and its direction never
            // points down.
            const glm::vec3 dir = glm::normalize(
                glm::vec3(std::cos(theta) * (1.f - up), up, std::sin(theta) * (1.f - up)));
            // Straight flight less the fall of half g t squared: with gravity 6, a particle 0.5 s
            // old has dropped 0.75 m. The origin is the object's present position, so a moving
            // object carries its burst along.
            const glm::vec3 p =
                origin + dir * speed * age - glm::vec3(0, 0.5f * e->gravity * age * age, 0);
            // Shrinks evenly to nothing at the end of the lifetime, so the restart shows no sudden
            // disappearance.
            const float size = e->size * (1.f - life);
            if (size <= 0.f) continue;
            Add(kCube, glm::scale(glm::translate(glm::mat4(1.f), p), glm::vec3(size)), c);
        }
    }
}

void GlRenderer::Collect(World&, GameObject& o) {
    // A creature's collider is never drawn: its body is, while its renderer is on.
    bool creatureRoot = false;
    for (const Transform* child : o.transform().children())
        if (child->gameObject().GetComponent<SkinnedMeshRenderer>()) creatureRoot = true;
    if (!creatureRoot) AddColliders(o);
    if (auto* skin = o.GetComponent<SkinnedMeshRenderer>(); skin && skin->enabled()) {
        const std::string& name = skin->sharedMesh ? skin->sharedMesh->name : o.name();
        // The skin's own colour where its texture gives one, else a hue of the species' name.
        const Texture* picture = skin->material.mainTexture.get();
        const glm::vec3 species = picture && picture->tint != Color::white
                                      ? glm::vec3(picture->tint.r, picture->tint.g, picture->tint.b)
                                      : SpeciesColor(name);
        const Color& m = skin->material.color;
        AddCreature(o, skin->sharedMesh.get(),
                    {species.r * m.r, species.g * m.g, species.b * m.b, 1.f}, o.id());
    }
    AddParticles(o);
}

// Expects Render to have the line program in use with its matrix set. The depth test is still on,
// so solid surfaces hide the lines behind them.
void GlRenderer::DrawLines() {
    const auto& lines = Debug::lines();
    if (!Debug::enabled() || lines.empty()) return;
    // Clearing keeps the capacity, so steady use allocates nothing new.
    lineData_.clear();
    for (const DebugLine& l : lines) {
        lineData_.insert(lineData_.end(),
                         {l.start.x, l.start.y, l.start.z, l.color.r, l.color.g, l.color.b, l.end.x,
                          l.end.y, l.end.z, l.color.r, l.color.g, l.color.b});
    }
    gl::BindVertexArray(lineVao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lineData_.size() * sizeof(float)),
                   lineData_.data(), GL_STREAM_DRAW);
    // Six floats make one vertex and two vertices one line: three lines are 36 floats and 6
    // vertices.
    gl::DrawArrays(GL_LINES, 0, static_cast<GLsizei>(lineData_.size() / 6));
    ++stats_.drawCalls;
}

void GlRenderer::Render(World& world, const Viewport& vp) {
    ++frame_;
    stats_ = {};
    const Color ambient = RenderSettings::ambientLight();
    const glm::vec3 sky = glm::vec3(0.55f, 0.72f, 0.9f) * (0.6f + 0.8f * ambient.g);
    gl::Viewport(vp.x, vp.y, vp.width, vp.height);
    gl::Enable(GL_SCISSOR_TEST);
    gl::Scissor(vp.x, vp.y, vp.width, vp.height);
    gl::ClearColor(sky.r, sky.g, sky.b, 1.f);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl::Disable(GL_SCISSOR_TEST);
    if (!ready_) return;
    Camera* camera = ViewCamera(world);
    if (!camera) return;

    for (auto& b : batches_) b.clear();
    for (auto& b : mirrored_) b.clear();
    visibleTerrains_.clear();
    const glm::mat4 viewProj = camera->projectionMatrix() * camera->worldToCameraMatrix();
    const glm::vec3 eye = camera->transform().position();
    eye_ = eye;
    // The view's side, near and far planes (normals inwards, unnormalised length removed).
    const glm::mat4 t = glm::transpose(viewProj);
    const glm::vec4 rows[6] = {t[3] + t[0], t[3] - t[0], t[3] + t[1],
                               t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (int i = 0; i < 6; ++i) planes_[i] = rows[i] / glm::length(glm::vec3(rows[i]));
    world.RootObjects(roots_);
    stack_.assign(roots_.begin(), roots_.end());
    while (!stack_.empty()) {
        GameObject* o = stack_.back();
        stack_.pop_back();
        if (!o->activeSelf()) continue;
        Collect(world, *o);
        for (const Transform* child : o->transform().children())
            stack_.push_back(&child->gameObject());
    }
    // Height fields no longer in the scene give their buffers back.
    std::erase_if(terrains_, [&](auto& entry) {
        if (entry.second.seenFrame == frame_) return false;
        gl::DeleteVertexArrays(1, &entry.second.mesh.vao);
        gl::DeleteBuffers(1, &entry.second.mesh.vbo);
        gl::DeleteBuffers(1, &entry.second.mesh.ebo);
        return true;
    });
    std::erase_if(gaits_, [&](const auto& entry) { return entry.second.seenFrame + 600 < frame_; });

    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
    // Every mesh is closed (the ground is seen from above only): back faces are hidden anyway,
    // and a software renderer's cost is in the fragments. A left-handed projection shows a
    // counter-clockwise face as clockwise.
    const bool flipped = (camera->projectionMatrix()[2][3] > 0.f) !=
                         (glm::determinant(glm::mat3(camera->worldToCameraMatrix())) < 0.f);
    const GLenum front = flipped ? GL_CW : GL_CCW, mirroredFront = flipped ? GL_CCW : GL_CW;
    if (cullBackFaces)
        gl::Enable(GL_CULL_FACE);
    else
        gl::Disable(GL_CULL_FACE);
    gl::CullFace(GL_BACK);
    gl::UseProgram(litProgram_);
    gl::UniformMatrix4fv(uViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
    const glm::vec3 amb(ambient.r, ambient.g, ambient.b);
    gl::Uniform3fv(uAmbient_, 1, glm::value_ptr(amb));
    gl::Uniform3fv(uSunDir_, 1, glm::value_ptr(sunDirection));
    gl::Uniform3fv(uSunColor_, 1, glm::value_ptr(sunColor));
    gl::Uniform3fv(uEye_, 1, glm::value_ptr(eye));
    gl::Uniform3fv(uFogColor_, 1, glm::value_ptr(sky));
    gl::Uniform1f(uFogDensity_, 0.004f);

    // Terrain first: the largest surface, it fills the depth buffer early.
    gl::Uniform1f(uTerrain_, 0.f);
    for (const auto& [field, model] : visibleTerrains_) {
        const Terrain& t = terrains_[field];
        if (t.mesh.indexCount == 0) continue;
        gl::FrontFace(glm::determinant(glm::mat3(model)) < 0.f ? mirroredFront : front);
        gl::Uniform1f(uTerrain_, 1.f);
        gl::UniformMatrix4fv(uTerrainModel_, 1, GL_FALSE, glm::value_ptr(model));
        gl::BindVertexArray(t.mesh.vao);
        gl::DrawElements(GL_TRIANGLES, t.mesh.indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats_.drawCalls;
    }
    gl::Uniform1f(uTerrain_, 0.f);
    for (int k = 0; k < kMeshKinds; ++k)
        for (const bool mirrored : {false, true}) {
            const auto& batch = (mirrored ? mirrored_ : batches_)[k];
            if (batch.empty()) continue;
            gl::FrontFace(mirrored ? mirroredFront : front);
            gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
            gl::BufferData(GL_ARRAY_BUFFER,
                           static_cast<GLsizeiptr>(batch.size() * sizeof(Instance)), batch.data(),
                           GL_STREAM_DRAW);
            gl::BindVertexArray(meshes_[k].vao);
            gl::DrawElementsInstanced(GL_TRIANGLES, meshes_[k].indexCount, GL_UNSIGNED_INT,
                                      nullptr, static_cast<GLsizei>(batch.size()));
            ++stats_.drawCalls;
            stats_.instances += static_cast<int>(batch.size());
        }
    gl::UseProgram(lineProgram_);
    gl::UniformMatrix4fv(uLineViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
    DrawLines();
    gl::BindVertexArray(0);
    gl::UseProgram(0);
    gl::Disable(GL_CULL_FACE);
    gl::FrontFace(GL_CCW);
    gl::Disable(GL_DEPTH_TEST);
}

}  // namespace platform
