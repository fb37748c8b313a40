// Carts draw their round parts coarser only where the rail's view shows them small, and follow the view
// when it changes: a size-up to a larger loop, a resized window, a cart made on a far rail.
#include "scenes/mesh_detail.h"

#include "core/pref_keys.h"
#include "platform/screen.h"
#include "scenes/rail_framing.h"
#include "support/game_world.h"
#include "train/cart.h"
#include "train/cart_manager.h"
#include "train/rail_manager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The triangles of every cart's part of that name, summed.
int PartTriangles(GameWorld& game, const std::string& name) {
    int triangles = 0;
    for (auto& cart : game.carts().carts)
        for (auto* filter : cart->gameObject().GetComponentsInChildren<engine::MeshFilter>(true))
            if (filter->gameObject().name == name && filter->sharedMesh)
                triangles += filter->sharedMesh->triangleCount();
    return triangles;
}

struct Drawn {
    int head, wheel, body;
};

Drawn Parts(GameWorld& game) {
    return {PartTriangles(game, "head"), PartTriangles(game, "wheel0"), PartTriangles(game, "body")};
}

void ExpectCoarser(const Drawn& coarse, const Drawn& fine) {
    EXPECT_LT(coarse.head, fine.head);
    EXPECT_LT(coarse.wheel, fine.wheel);
    EXPECT_LT(coarse.body, fine.body);
}

float ViewScale() {
    Rail* rail = RailManager::Instance()->GetCurrentRail();
    return rail ? rail->GetComponent<RailFraming>()->pixelsPerUnit() : 0;
}

}  // namespace

TEST(MeshDetail, TheFirstRailIsFineAndTheLastCoarseOnAPhone) {
    engine::Screen::SetSize(720, 1280);
    const int last = static_cast<int>(GameWorld::ShippedData().rails.size()) - 1;
    Drawn drawn[2]{};
    float scale[2]{};
    for (int k = 0; k < 2; ++k) {
        GameWorld game;
        PrefKey::RailIndex.Set(k == 0 ? 0 : last);
        game.Start();
        game.Train({0, 6});
        game.Step();
        drawn[k] = Parts(game);
        scale[k] = ViewScale();
    }
    EXPECT_GE(scale[0], MeshDetail::kCoarseBelow);
    EXPECT_GT(scale[1], 0);
    EXPECT_LT(scale[1], MeshDetail::kCoarseBelow);
    ASSERT_GT(drawn[1].head, 0);
    ExpectCoarser(drawn[1], drawn[0]);
}

TEST(MeshDetail, TheTrainFollowsASizeUpAndAResizedWindow) {
    engine::Screen::SetSize(720, 1280);
    GameWorld game;
    PrefKey::RailIndex.Set(0);
    game.Start();
    game.Train({0, 3, 6});
    game.Step();
    const Drawn near = Parts(game);

    // The next loop is larger and seen from further off.
    game.rails().SetRailIndex(1);
    game.rails().LoadRail();
    game.RunFor(2);
    ASSERT_LT(ViewScale(), MeshDetail::kCoarseBelow);
    const Drawn far = Parts(game);
    ExpectCoarser(far, near);

    // A cart bought there is coarse from the start.
    game.Train({0});
    game.Step();
    EXPECT_TRUE(game.cart(game.carts().carts.size() - 1).GetComponent<MeshDetail>()->coarse());

    // A window large enough to show the same loop big brings the fine meshes back.
    engine::Screen::SetSize(2160, 3840);
    game.Step(2);
    ASSERT_GE(ViewScale(), MeshDetail::kCoarseBelow);
    for (auto& cart : game.carts().carts) EXPECT_FALSE(cart->GetComponent<MeshDetail>()->coarse());
    EXPECT_EQ(PartTriangles(game, "head") * 7, near.head * 8);  // the bought cart's passenger makes eight
    engine::Screen::SetSize(720, 1280);
}
