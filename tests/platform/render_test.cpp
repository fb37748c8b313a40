// Render components without GL: material copies, colour properties, blend-shape baking, line points.
#include "platform/render.h"
#include "platform/mesh_builder.h"
#include "platform/world.h"

#include <gtest/gtest.h>

using namespace engine;

// Checks what the render components compute without drawing: which material a renderer ends up
// with, how blend shapes move vertices, and where line points land. Renderers given the same
// material share it until one calls material(), which gives that renderer its own copy and puts it
// in sharedMaterial. Skinned meshes follow a similar rule, handing out the shared mesh until a
// weight calls for a baked one.
TEST(Renderer, MaterialIsCopiedOnFirstUseSoOthersKeepTheirColour) {
    World world;
    auto shared = std::make_shared<SceneMaterial>();
    shared->color = Color(1, 0, 0, 1);
    auto& a = GameObject::Create("a").AddComponent<MeshRenderer>();
    auto& b = GameObject::Create("b").AddComponent<MeshRenderer>();
    a.SetMaterial(shared);
    b.SetMaterial(shared);
    a.material().SetColor("_Color", Color(0, 1, 0, 1));
    // Goes to the copy made by the call above; a second copy from the original would lose the
    // green set there.
    a.material().SetTextureOffset("_MainTex", {0.5f, 0});
    EXPECT_EQ(b.sharedMaterial->color, Color(1, 0, 0, 1));
    EXPECT_EQ(a.sharedMaterial->color, Color(0, 1, 0, 1));
    EXPECT_EQ(a.sharedMaterial->mainTextureOffset, glm::vec2(0.5f, 0));
    a.SetMaterial(shared);  // swapping materials shares again
    EXPECT_EQ(a.sharedMaterial, shared);
}

TEST(SceneMaterial, NamedColoursMapOntoTheFields) {
    SceneMaterial m;
    m.SetColor("_EmissionColor", Color(0.2f, 0.2f, 0, 1));
    m.SetColor("_TopLeftColor", Color(0, 0, 1, 1));
    EXPECT_EQ(m.emissionColor, Color(0.2f, 0.2f, 0, 1));
    // A name without a matching field in this test is stored and read back by name.
    EXPECT_EQ(m.GetColor("_TopLeftColor"), Color(0, 0, 1, 1));
    EXPECT_TRUE(m.HasProperty("_TopLeftColor"));
    EXPECT_FALSE(m.HasProperty("_Nope"));
    // An unknown name reads as white instead of failing.
    EXPECT_EQ(m.GetColor("_Nope"), Color(1, 1, 1, 1));
}

TEST(SkinnedMeshRenderer, WeightsMoveVerticesByTheirShareOfTheDelta) {
    World world;
    auto mesh = std::make_shared<Mesh>(MeshBuilder::Box({2, 2, 2}));
    // One delta per vertex, each 1 unit up, so every vertex must move by the same amount.
    BlendShape up{"up", std::vector<glm::vec3>(mesh->vertices.size(), glm::vec3(0, 1, 0)), {}};
    mesh->blendShapes.push_back(up);
    auto& r = GameObject::Create("s").AddComponent<SkinnedMeshRenderer>();
    r.sharedMesh = mesh;
    EXPECT_EQ(r.BakedMesh(), mesh.get());  // no weight: the shared mesh as it is

    // Weights are percentages: 50 applies half of the delta, 0.5 units.
    r.SetBlendShapeWeight(0, 50);
    const Mesh* baked = r.BakedMesh();
    ASSERT_NE(baked, mesh.get());
    EXPECT_FLOAT_EQ(baked->vertices[0].y, mesh->vertices[0].y + 0.5f);
    // The bounds follow the baked vertices: the box top at 1 moves up to 1.5.
    EXPECT_FLOAT_EQ(baked->boundsMax().y, 1.5f);
    const auto version = baked->version();
    EXPECT_EQ(r.BakedMesh()->version(), version);  // cached until something changes
    r.SetBlendShapeWeight(0, 100);
    EXPECT_FLOAT_EQ(r.BakedMesh()->vertices[0].y, mesh->vertices[0].y + 1.0f);
}

TEST(SkinnedMeshRenderer, OutOfRangeShapeIsIgnored) {
    World world;
    auto& r = GameObject::Create("s").AddComponent<SkinnedMeshRenderer>();
    r.sharedMesh = std::make_shared<Mesh>(MeshBuilder::Box({1, 1, 1}));
    // The mesh has no blend shapes, so both this index and the negative one below are out of
    // range.
    r.SetBlendShapeWeight(3, 40);
    r.SetBlendShapeWeight(-1, 40);
    EXPECT_EQ(r.GetBlendShapeWeight(3), 0);
    EXPECT_EQ(r.BakedMesh(), r.sharedMesh.get());
}

TEST(LineRenderer, LocalPointsFollowTheTransformAndBadIndicesAreIgnored) {
    World world;
    auto& go = GameObject::Create("line");
    go.transform().SetPosition({1, 2, 3});
    auto& line = go.AddComponent<LineRenderer>();
    line.SetPositionCount(2);
    line.SetPosition(1, {1, 0, 0});
    // Just indices 0 and 1 exist. The write is dropped and does not grow the line.
    line.SetPosition(5, {9, 9, 9});
    line.useWorldSpace = false;
    const auto world_points = line.WorldPoints();
    ASSERT_EQ(world_points.size(), 2u);
    // The local point (1, 0, 0) plus the object's position (1, 2, 3).
    EXPECT_EQ(world_points[1], glm::vec3(2, 2, 3));
    EXPECT_EQ(line.GetPosition(7), glm::vec3(0));
}
