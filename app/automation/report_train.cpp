// The train's section of the headless report: rail, speed, flag passes and every cart from head to tail.
#include "app/automation/report.h"
#include "core/pref_keys.h"
#include "train/cart.h"
#include "train/cart_manager.h"
#include "train/rail_manager.h"

namespace {

void TrainSection(nlohmann::json& report, engine::World&) {
    report["railIndex"] = PrefKey::RailIndex.Get();
    CartManager* carts = CartManager::Instance();
    RailManager* rails = RailManager::Instance();
    Rail* rail = rails ? rails->GetCurrentRail() : nullptr;
    engine::SplinePath* path = rail ? rail->GetPath() : nullptr;
    report["speed"] = carts ? carts->GetSpeed() : 0.0f;
    report["pathLength"] = path ? path->lengthAsDouble() : 0.0;
    report["flagPasses"] = carts ? carts->flagPasses : 0;
    nlohmann::json train = nlohmann::json::array();
    if (carts)
        for (auto& ref : carts->carts) {
            Cart* cart = ref.get();
            if (!cart) continue;
            const glm::vec3 p = cart->transform().position();
            train.push_back({{"level", cart->cartLevel},
                             {"distanceTravelled", cart->distanceTravelled},
                             {"pathOffSet", cart->pathOffSet},
                             {"position", {p.x, p.y, p.z}}});
        }
    report["train"] = std::move(train);
}

const bool registered = (AddReportSection(TrainSection), true);

}  // namespace
