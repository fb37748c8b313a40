// Render components without GL: meshes, materials, mesh/line/sprite renderers, blend shapes and the light.
#pragma once

#include "platform/color.h"
#include "platform/object.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A named set of per-vertex offsets; a weight of 100 applies them fully.
struct BlendShape {
    std::string name;
    std::vector<glm::vec3> deltaVertices;
    std::vector<glm::vec3> deltaNormals;  // may be empty
};

// CPU mesh data. Triangles index into the vertex arrays; normals and uvs match the vertices one to one.
class Mesh {
public:
    Mesh();
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

    std::string name;
    std::vector<glm::vec3> vertices;
    // Faces are shaded flat: a face takes its normal and colour from its last corner.
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uv;
    std::vector<Color> colors;  // optional per-vertex colour, multiplied with the material
    std::vector<std::uint32_t> triangles;
    std::vector<BlendShape> blendShapes;

    int vertexCount() const { return static_cast<int>(vertices.size()); }
    int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
    int blendShapeCount() const { return static_cast<int>(blendShapes.size()); }
    int GetBlendShapeIndex(const std::string& shapeName) const;  // -1 when absent

    // Appends another mesh, its vertices moved by `placement`.
    void Append(const Mesh& other, const glm::mat4& placement = glm::mat4(1));
    // Fills missing normals/uvs, drops triangles with out-of-range indices. True when it had to repair.
    bool Validate();
    void RecalculateBounds();
    glm::vec3 boundsMin() const { return _min; }
    glm::vec3 boundsMax() const { return _max; }

    // Identity for GPU caches: unique per mesh object; the version changes with every MarkChanged.
    std::uint64_t id() const { return _id; }
    std::uint64_t version() const { return _version; }
    void MarkChanged() { ++_version; }

private:
    std::uint64_t _id;
    std::uint64_t _version = 1;
    glm::vec3 _min{0}, _max{0};
};

using MeshPtr = std::shared_ptr<Mesh>;

// Surface settings of scene meshes, shared by every renderer that points at the same one (UI images have
// their own, simpler material in ui.h).
class SceneMaterial {
public:
    std::string name;
    Color color{1, 1, 1, 1};          // "_Color"
    Color emissionColor{0, 0, 0, 1};  // "_EmissionColor", added after lighting
    std::string mainTexture;          // procedural texture name; empty: plain white
    glm::vec2 mainTextureOffset{0};
    glm::vec2 mainTextureScale{1};
    bool unlit = false;
    bool doubleSided = false;

    bool transparent() const { return color.w < 0.999f; }

    // Colour properties by shader name; "_Color" and "_EmissionColor" map onto the fields above; unset reads
    // white.
    void SetColor(const std::string& property, const Color& value);
    Color GetColor(const std::string& property) const;
    bool HasProperty(const std::string& property) const;
    void SetFloat(const std::string& property, float value) { _floats[property] = value; }
    float GetFloat(const std::string& property, float fallback = 0) const;
    void SetTextureOffset(const std::string& property, glm::vec2 offset);  // "_MainTex" or "" = main
    glm::vec2 GetTextureOffset(const std::string& property) const;

private:
    std::map<std::string, Color> _colors;
    std::map<std::string, float> _floats;
    std::map<std::string, glm::vec2> _offsets;
};

using MaterialPtr = std::shared_ptr<SceneMaterial>;

// Base of everything the renderer draws; disabled renderers are skipped.
class Renderer : public Behaviour {
public:
    MaterialPtr sharedMaterial;
    Color tint{1, 1, 1, 1};   // per object, multiplied with the material colour
    bool castShadow = false;  // soft blob under the object on the ground
    float shadowRadius = 0;   // 0: taken from the bounds
    int sortingOrder = 0;

    // The renderer's own copy of its material: made on first use so edits don't leak to other objects.
    SceneMaterial& material();
    void SetMaterial(MaterialPtr m);  // shares `m`; the next material() call copies it again
    bool hasOwnMaterial() const { return _ownsMaterial; }

private:
    bool _ownsMaterial = false;
};

class MeshFilter : public Component {
public:
    MeshPtr sharedMesh;
};

class MeshRenderer : public Renderer {};

// A mesh renderer whose mesh carries blend shapes; weights run 0..100 per shape.
class SkinnedMeshRenderer : public Renderer {
public:
    MeshPtr sharedMesh;

    void SetBlendShapeWeight(int index, float weight);  // out-of-range index: ignored with a warning
    float GetBlendShapeWeight(int index) const;
    // The mesh with the current weights applied; cached until a weight or the mesh changes.
    const Mesh* BakedMesh();

private:
    std::vector<float> _weights;
    Mesh _baked;
    std::uint64_t _bakedFrom = 0, _bakedVersion = 0;
    bool _dirty = true;
};

// A polyline drawn as a flat strip facing the camera.
class LineRenderer : public Renderer {
public:
    std::vector<glm::vec3> points;
    float startWidth = 0.1f, endWidth = 0.1f;
    float widthMultiplier = 1;
    Color startColor{1, 1, 1, 1}, endColor{1, 1, 1, 1};
    bool loop = false;
    bool useWorldSpace = true;

    int positionCount() const { return static_cast<int>(points.size()); }
    void SetPositionCount(int count) { points.resize(count < 0 ? 0 : static_cast<size_t>(count)); }
    void SetPosition(int index, const glm::vec3& p);
    glm::vec3 GetPosition(int index) const;
    void SetPositions(const std::vector<glm::vec3>& ps) { points = ps; }
    // Points in world space, whatever `useWorldSpace` says.
    std::vector<glm::vec3> WorldPoints() const;
};

// A camera-facing quad showing a named procedural sprite.
class SpriteRenderer : public Renderer {
public:
    std::string sprite;  // e.g. "circle", "star", "smile"; empty: a plain quad
    Color color{1, 1, 1, 1};
    glm::vec2 size{1, 1};
    bool billboard = true;  // false: lies in the object's local XY plane
    bool flipX = false;
};

enum class LightType { Directional };

// The scene's directional light: it shines along its transform's forward axis.
class Light : public Behaviour {
public:
    LightType type = LightType::Directional;
    Color color{1.0f, 0.96f, 0.88f, 1};
    float intensity = 1.0f;
    Color ambientColor{0.55f, 0.62f, 0.75f, 1};
    float shadowStrength = 0.35f;  // darkness of the blob shadows

    glm::vec3 direction() const { return transform().forward(); }
};

}  // namespace engine
