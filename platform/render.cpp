// Render components: mesh bookkeeping, material properties, blend-shape baking and line points.
#include "platform/render.h"

#include "platform/debug_log.h"

#include <algorithm>
#include <atomic>

namespace engine {
namespace {
// Starts at 1 so that no mesh has id 0, the value SkinnedMeshRenderer's `_bakedFrom` holds before
// its first bake. Atomic, so meshes made on different threads still get different ids.
std::atomic<std::uint64_t> g_nextMeshId{1};

bool IsMain(const std::string& property) {
    return property.empty() || property == "_MainTex" || property == "_BaseMap";
}
}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Mesh

Mesh::Mesh() : _id(g_nextMeshId++) {}

// A copy is a different mesh for the GPU caches.
Mesh::Mesh(const Mesh& o)
    : name(o.name),
      vertices(o.vertices),
      normals(o.normals),
      uv(o.uv),
      colors(o.colors),
      triangles(o.triangles),
      blendShapes(o.blendShapes),
      _id(g_nextMeshId++),
      _min(o._min),
      _max(o._max) {}

// Unlike the copy constructor, this keeps the target's id: it is still the same mesh with new
// contents, and the raised version tells caches to refresh. Assigning a mesh to itself leaves the
// version alone.
Mesh& Mesh::operator=(const Mesh& o) {
    if (this == &o) return *this;
    name = o.name;
    vertices = o.vertices;
    normals = o.normals;
    uv = o.uv;
    colors = o.colors;
    triangles = o.triangles;
    blendShapes = o.blendShapes;
    _min = o._min;
    _max = o._max;
    MarkChanged();
    return *this;
}

int Mesh::GetBlendShapeIndex(const std::string& shapeName) const {
    for (size_t i = 0; i < blendShapes.size(); ++i)
        if (blendShapes[i].name == shapeName) return static_cast<int>(i);
    return -1;
}

// Expects this mesh's normals and uvs to match its vertices already, as Validate ensures;
// otherwise the appended ones would pair with the wrong vertices. `base` is read before vertices
// are added: with 4 present, an appended triangle 0, 1, 2 becomes 4, 5, 6.
void Mesh::Append(const Mesh& other, const glm::mat4& placement) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    // The inverse transpose keeps normals perpendicular to their surface under uneven scaling:
    // with x doubled, (1, 1, 0) becomes (0.5, 1, 0) before it is normalized.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(placement)));
    const bool hadColors = !colors.empty() || !other.colors.empty();
    // Once either mesh has colours, each vertex needs one, so earlier vertices are filled in with
    // Color(1). Without colours on either side the list stays empty.
    if (hadColors && colors.size() < vertices.size()) colors.resize(vertices.size(), Color(1));
    for (size_t i = 0; i < other.vertices.size(); ++i) {
        vertices.push_back(glm::vec3(placement * glm::vec4(other.vertices[i], 1)));
        const glm::vec3 n = i < other.normals.size() ? other.normals[i] : glm::vec3(0, 1, 0);
        const glm::vec3 moved = normalMatrix * n;
        normals.push_back(glm::length(moved) > 0 ? glm::normalize(moved) : n);
        uv.push_back(i < other.uv.size() ? other.uv[i] : glm::vec2(0));
        if (hadColors) colors.push_back(i < other.colors.size() ? other.colors[i] : Color(1));
    }
    for (std::uint32_t t : other.triangles) triangles.push_back(base + t);
    RecalculateBounds();
    MarkChanged();
}

bool Mesh::Validate() {
    bool repaired = false;
    if (normals.size() != vertices.size()) {
        normals.resize(vertices.size(), glm::vec3(0, 1, 0));
        repaired = true;
    }
    if (uv.size() != vertices.size()) {
        uv.resize(vertices.size(), glm::vec2(0));
        repaired = true;
    }
    if (!colors.empty() && colors.size() != vertices.size()) {
        colors.resize(vertices.size(), Color(1));
        repaired = true;
    }
    if (triangles.size() % 3 != 0) {
        triangles.resize(triangles.size() - triangles.size() % 3);
        repaired = true;
    }
    std::vector<std::uint32_t> kept;
    kept.reserve(triangles.size());
    const auto count = static_cast<std::uint32_t>(vertices.size());
    // One bad index drops its whole triangle, so the corners of the later ones stay in step.
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        if (triangles[i] < count && triangles[i + 1] < count && triangles[i + 2] < count) {
            kept.insert(kept.end(), {triangles[i], triangles[i + 1], triangles[i + 2]});
        } else {
            repaired = true;
        }
    }
    triangles.swap(kept);
    for (auto& shape : blendShapes) {
        if (shape.deltaVertices.size() != vertices.size()) {
            shape.deltaVertices.resize(vertices.size(), glm::vec3(0));
            repaired = true;
        }
        if (!shape.deltaNormals.empty() && shape.deltaNormals.size() != vertices.size()) {
            shape.deltaNormals.resize(vertices.size(), glm::vec3(0));
            repaired = true;
        }
    }
    if (repaired) MarkChanged();
    // Bounds are renewed even when nothing was repaired, since `vertices` is public and may have
    // been edited without a RecalculateBounds call.
    RecalculateBounds();
    return repaired;
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        _min = _max = glm::vec3(0);
        return;
    }
    // Starting from a real vertex and not from zero keeps the origin out of the box when the mesh
    // lies away from it.
    _min = _max = vertices[0];
    for (const auto& v : vertices) {
        _min = glm::min(_min, v);
        _max = glm::max(_max, v);
    }
}

// ---------------------------------------------------------------------------------------------------------
// SceneMaterial

void SceneMaterial::SetColor(const std::string& property, const Color& value) {
    if (property == "_Color" || property == "_BaseColor")
        color = value;
    else if (property == "_EmissionColor")
        emissionColor = value;
    else
        _colors[property] = value;
}

Color SceneMaterial::GetColor(const std::string& property) const {
    // These aliases must match the ones in SetColor, or a colour would be written to a field and
    // looked up in the map.
    if (property == "_Color" || property == "_BaseColor") return color;
    if (property == "_EmissionColor") return emissionColor;
    auto it = _colors.find(property);
    return it != _colors.end() ? it->second : Color(1, 1, 1, 1);
}

bool SceneMaterial::HasProperty(const std::string& property) const {
    return property == "_Color" || property == "_BaseColor" || property == "_EmissionColor" ||
           IsMain(property) || _colors.count(property) || _floats.count(property) || _offsets.count(property);
}

float SceneMaterial::GetFloat(const std::string& property, float fallback) const {
    auto it = _floats.find(property);
    return it != _floats.end() ? it->second : fallback;
}

void SceneMaterial::SetTextureOffset(const std::string& property, glm::vec2 offset) {
    if (IsMain(property))
        mainTextureOffset = offset;
    else
        _offsets[property] = offset;
}

glm::vec2 SceneMaterial::GetTextureOffset(const std::string& property) const {
    if (IsMain(property)) return mainTextureOffset;
    auto it = _offsets.find(property);
    return it != _offsets.end() ? it->second : glm::vec2(0);
}

// ---------------------------------------------------------------------------------------------------------
// Renderer

SceneMaterial& Renderer::material() {
    // The first call swaps `sharedMaterial` for a private copy, or for a default one when there
    // was none; later calls return that same copy until SetMaterial clears the flag.
    if (!_ownsMaterial) {
        sharedMaterial = sharedMaterial ? std::make_shared<SceneMaterial>(*sharedMaterial)
                                        : std::make_shared<SceneMaterial>();
        _ownsMaterial = true;
    }
    return *sharedMaterial;
}

void Renderer::SetMaterial(MaterialPtr m) {
    sharedMaterial = std::move(m);
    _ownsMaterial = false;
}

// ---------------------------------------------------------------------------------------------------------
// SkinnedMeshRenderer

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    const int count = sharedMesh ? sharedMesh->blendShapeCount() : 0;
    if (index < 0 || index >= count) {
        Debug::LogWarning("Blend shape index " + std::to_string(index) + " out of range (" +
                              std::to_string(count) + " shapes)",
                          this);
        return;
    }
    // Weights are created on first use and start at 0. The list is not shortened when `sharedMesh`
    // is swapped for one with fewer shapes, so BakedMesh limits its loops by both counts.
    if (_weights.size() < static_cast<size_t>(count)) _weights.resize(count, 0.0f);
    if (_weights[index] != weight) {
        _weights[index] = weight;
        _dirty = true;
    }
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    return (index >= 0 && static_cast<size_t>(index) < _weights.size()) ? _weights[index] : 0.0f;
}

// The result is null without a mesh, the shared mesh itself when no weight applies, or `_baked`,
// which this renderer owns and overwrites at the next bake.
const Mesh* SkinnedMeshRenderer::BakedMesh() {
    if (!sharedMesh) return nullptr;
    const Mesh& src = *sharedMesh;
    bool anyWeight = false;
    for (size_t i = 0; i < _weights.size() && i < src.blendShapes.size(); ++i)
        anyWeight |= _weights[i] != 0.0f;
    if (!anyWeight) return sharedMesh.get();
    // The id notices a swapped mesh, the version an edited one, provided the edit called
    // MarkChanged.
    if (!_dirty && _bakedFrom == src.id() && _bakedVersion == src.version()) return &_baked;

    // Each bake starts from the source arrays again, so weights do not pile up on an earlier
    // result. The name and the blend shapes are not copied.
    _baked.vertices = src.vertices;
    _baked.normals = src.normals;
    _baked.uv = src.uv;
    _baked.colors = src.colors;
    _baked.triangles = src.triangles;
    _baked.normals.resize(_baked.vertices.size(), glm::vec3(0, 1, 0));
    for (size_t s = 0; s < _weights.size() && s < src.blendShapes.size(); ++s) {
        const float w = _weights[s] / 100.0f;
        if (w == 0.0f) continue;
        const BlendShape& shape = src.blendShapes[s];
        const size_t n = std::min(shape.deltaVertices.size(), _baked.vertices.size());
        // Shapes add up: a weight of 50 on an offset of (0, 2, 0) moves the vertex by (0, 1, 0).
        for (size_t i = 0; i < n; ++i) _baked.vertices[i] += shape.deltaVertices[i] * w;
        const size_t nn = std::min(shape.deltaNormals.size(), _baked.normals.size());
        for (size_t i = 0; i < nn; ++i) _baked.normals[i] += shape.deltaNormals[i] * w;
    }
    // Normalized after all shapes are summed. A normal that cancelled out to almost nothing is
    // left alone, as it has no usable direction to scale up.
    for (auto& nrm : _baked.normals)
        if (glm::length(nrm) > 1e-6f) nrm = glm::normalize(nrm);
    _baked.RecalculateBounds();
    // `_baked` keeps its own id across bakes, so caches learn of new contents by its version
    // alone.
    _baked.MarkChanged();
    _bakedFrom = src.id();
    _bakedVersion = src.version();
    _dirty = false;
    return &_baked;
}

// ---------------------------------------------------------------------------------------------------------
// LineRenderer

void LineRenderer::SetPosition(int index, const glm::vec3& p) {
    if (index < 0 || index >= positionCount()) {
        Debug::LogWarning("LineRenderer position index " + std::to_string(index) + " out of range", this);
        return;
    }
    points[index] = p;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    return (index >= 0 && index < positionCount()) ? points[index] : glm::vec3(0);
}

// Returns a copy either way. Local points go through the transform with w = 1, so its translation
// applies as well as its rotation and scale.
std::vector<glm::vec3> LineRenderer::WorldPoints() const {
    if (useWorldSpace) return points;
    std::vector<glm::vec3> out;
    out.reserve(points.size());
    const glm::mat4 m = transform().localToWorldMatrix();
    for (const auto& p : points) out.push_back(glm::vec3(m * glm::vec4(p, 1)));
    return out;
}

}  // namespace engine
