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
    int head, body;  // passengers' figures, the bodies with their wheels
};

Drawn Parts(GameWorld& game) {
    return {PartTriangles(game, "figure"), PartTriangles(game, "body")};
}

void ExpectCoarser(const Drawn& coarse, const Drawn& fine) {
    EXPECT_LT(coarse.head, fine.head);
    EXPECT_LT(coarse.body, fine.body);
}

float ViewScale() {
    Rail* rail = RailManager::Instance()->GetCurrentRail();
    return rail ? rail->GetComponent<RailFraming>()->pixelsPerUnit() : 0;
}

}  // namespace

TEST(MeshDetail, EachLargerLoopOnAPhoneIsDrawnCoarser) {
    engine::Screen::SetSize(720, 1280);
    const int last = static_cast<int>(GameWorld::ShippedData().rails.size()) - 1;
    const int rails[MeshDetail::kLevels] = {0, 1, last};
    Drawn drawn[MeshDetail::kLevels]{};
    for (int level = 0; level < MeshDetail::kLevels; ++level) {
        SCOPED_TRACE("rail " + std::to_string(rails[level]));
        GameWorld game;
        PrefKey::RailIndex.Set(rails[level]);
        game.Start();
        game.Train({0, 6});
        game.Step();
        drawn[level] = Parts(game);
        ASSERT_GT(drawn[level].head, 0);
        EXPECT_EQ(MeshDetail::LevelFor(ViewScale()), level) << ViewScale() << " pixels a unit";
        for (auto& cart : game.carts().carts) EXPECT_EQ(cart->GetComponent<MeshDetail>()->level(), level);
        if (level > 0) ExpectCoarser(drawn[level], drawn[level - 1]);
    }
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
    ASSERT_GT(MeshDetail::LevelFor(ViewScale()), 0);
    const Drawn far = Parts(game);
    ExpectCoarser(far, near);

    // A cart bought there is coarse from the start.
    game.Train({0});
    game.Step();
    EXPECT_EQ(game.cart(game.carts().carts.size() - 1).GetComponent<MeshDetail>()->level(),
              MeshDetail::LevelFor(ViewScale()));

    // A window large enough to show the same loop big brings the fine meshes back.
    engine::Screen::SetSize(2160, 3840);
    game.Step(2);
    ASSERT_EQ(MeshDetail::LevelFor(ViewScale()), 0);
    for (auto& cart : game.carts().carts) EXPECT_EQ(cart->GetComponent<MeshDetail>()->level(), 0);
    EXPECT_EQ(PartTriangles(game, "figure") * 7, near.head * 8);  // the bought cart's passenger makes eight
    engine::Screen::SetSize(720, 1280);
}
