// CartManager: the train list, the shared speed, cart creation and spacing, and the saved per-level counts.
#pragma once

#include "core/singleton.h"
#include "economy/price_curves.h"
#include "platform/event.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "train/rocket_speed.h"

#include <optional>
#include <vector>

class Cart;
class Rocket;

class CartManager : public Orvix::Utilities::Singleton<CartManager> {
public:
    std::vector<engine::Template> _cartTemplates;  // index = level
    std::vector<engine::Ref<Cart>> carts;          // head first
    std::vector<int> currentCartCounts;
    float _speed = 0;

    Orvix::Economy::CartPrice cartPrice;
    std::optional<RocketSpeed> rocketSpeed;
    int mergeIndex = 0;
    bool merging = false;
    engine::RoutineHandle rocketCor;
    engine::Ref<Rocket> rocket;
    engine::Template _rocketTemplate;

    long long flagPasses = 0;  // cart entries into flag volumes this run, for reports and tests

    void Setup();
    void LoadCurrentCarts();
    void SaveCurrentCarts();
    Cart* CreateCart(int index, int cartLv);
    void SetSlideCarts(float duration);
    void DelayedSetSlideCarts(float duration);
    void UpdatePath();
    void CartsScaleDown(float duration);
    void CartsScaleUp(float duration);
    void PlayCarts();
    void PauseCarts();
    void SetAnims(bool b);
    std::vector<engine::Ref<Cart>>& GetCarts() { return carts; }
    float GetSpeed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }
    void AddSpeed(float amount) { _speed += amount; }

    float IncomeX() const;
    int HasRocket() const;
    Rocket* GetRocket() const;
    void AddRocket();
    void LoadRocket() { AddRocket(); }
    void CompMerge();

    // Buying, gifting and merging.
    int Lv0CartCount() const;
    bool HasAutoClick() const;
    void AddCart();
    void AddCartToIndex(int index, int cartLv);
    int GetIndexOfFirstCart(int cartLv) const;
    bool CheckHasMerge();
    void MergeCar();
    void ApplyAutoClick();
    // The highest level a merge may make: the last template that also has a saved count.
    int TopCartLevel() const;

    // True once the saved train has been rebuilt (one second after Setup).
    bool trainRestored() const { return _trainRestored; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine RestoreTrain(std::vector<int> saved);
    void RestartRocketSlide(engine::Routine routine);
    engine::Routine DelayedSlide(float duration);
    void CountMerge(int level);

    engine::RoutineHandle _pendingSlide;
    engine::Event<>::Token _levelStartToken = 0;
    bool _trainRestored = false;
};
