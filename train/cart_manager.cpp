// CartManager: the train half (creation, placement, spacing, rebuild from the saved counts).
#include "train/cart_manager.h"

#include "core/level_manager.h"
#include "core/pref_keys.h"
#include "core/ui_manager.h"
#include "economy/upgrade_ui.h"
#include "platform/debug_log.h"
#include "platform/tween.h"
#include "train/cart.h"
#include "train/rail_manager.h"
#include "train/rocket.h"

namespace {
void CheckUpgradeButtons() {
    if (auto* ui = Orvix::UI::UIManager::Instance())
        if (UpgradeUI* upgrades = ui->GetUpgradeUI()) upgrades->CheckButtons();
}

template <class F>
void ForEachCart(std::vector<engine::Ref<Cart>>& carts, F&& f) {
    for (auto& ref : carts)
        if (Cart* cart = ref.get()) f(*cart);
}
}  // namespace

void CartManager::OnEnable() {
    using Orvix::SceneManagement::LevelManager;
    engine::Ref<CartManager> self(this);
    _levelStartToken = LevelManager::LevelStart.Add([self] {
        if (self) self->PlayCarts();
    });
}

void CartManager::OnDisable() {
    Orvix::SceneManagement::LevelManager::LevelStart.Remove(_levelStartToken);
    _levelStartToken = 0;
}

void CartManager::Setup() {
    LoadCurrentCarts();
    StartCoroutine(RestoreTrain());
}

engine::Routine CartManager::RestoreTrain() {
    co_await engine::Wait(1.0);
    // Highest level first, so the train is ordered by level with the best cart at the head.
    for (int lv = static_cast<int>(currentCartCounts.size()) - 1; lv >= 0; --lv)
        for (int n = 0; n < currentCartCounts[static_cast<std::size_t>(lv)]; ++n)
            CreateCart(static_cast<int>(carts.size()), lv);
    _trainRestored = true;
    CheckUpgradeButtons();
}

void CartManager::LoadCurrentCarts() {
    currentCartCounts.clear();
    for (int i = 0; i < PrefKey::kCartLevels; ++i) {
        // A negative count can only come from a damaged store; it means no carts of that level.
        currentCartCounts.push_back(std::max(0, PrefKey::CurrentCart.Get(i)));
    }
}

void CartManager::SaveCurrentCarts() {
    for (std::size_t i = 0; i < currentCartCounts.size(); ++i)
        PrefKey::CurrentCart.Set(static_cast<int>(i), currentCartCounts[i]);
}

Cart* CartManager::CreateCart(int index, int cartLv) {
    if (cartLv < 0 || cartLv >= static_cast<int>(_cartTemplates.size()) ||
        !_cartTemplates[static_cast<std::size_t>(cartLv)].IsValid()) {
        engine::Debug::LogError("CreateCart: no template for level " + std::to_string(cartLv), this);
        return nullptr;
    }
    const int count = static_cast<int>(carts.size());
    if (index < 0 || index > count || (count > 0 && index < 1)) {
        engine::Debug::LogError("CreateCart: index " + std::to_string(index) + " outside the train", this);
        return nullptr;
    }

    engine::GameObject& object = engine::Instantiate(_cartTemplates[static_cast<std::size_t>(cartLv)],
                                                     glm::vec3(0, -1, 0), glm::quat(1, 0, 0, 0));
    Cart* cart = object.GetComponent<Cart>();
    if (!cart) {
        engine::Debug::LogError(
            "CreateCart: the template of level " + std::to_string(cartLv) + " has no Cart", this);
        engine::Destroy(object);
        return nullptr;
    }
    if (count > 0 && carts[static_cast<std::size_t>(index - 1)]) {
        Cart& prev = *carts[static_cast<std::size_t>(index - 1)];
        // From where the cart ahead is now, not where its slide is taking it.
        const float offset = cart->followDistance + prev.followDistance + prev.pathOffSet;
        cart->pathOffSet = offset;
        cart->endPathOffSet = offset;
        cart->distanceTravelled = prev.distanceTravelled;
    } else {
        RailManager* rails = RailManager::Instance();
        Rail* rail = rails ? rails->GetCurrentRail() : nullptr;
        cart->distanceTravelled = rail ? rail->distanceTravelled : 0.0;
    }
    carts.insert(carts.begin() + index, engine::Ref<Cart>(cart));
    cart->UpdatePath();
    cart->transform().SetLocalScale(glm::vec3(0.75f));
    cart->IsActive = true;

    engine::Ref<Cart> grown(cart);
    engine::tween::Scale(cart->transform(), glm::vec3(1.3f), 0.3f).SetLink(object).OnComplete([grown] {
        if (Cart* c = grown.get())
            engine::tween::Scale(c->transform(), glm::vec3(1), 0.3f).SetLink(c->gameObject());
    });
    return cart;
}

void CartManager::SetSlideCarts(float duration) {
    // From the front, so each cart measures from the target just given to the cart ahead.
    for (std::size_t i = 1; i < carts.size(); ++i) {
        Cart* cart = carts[i].get();
        Cart* ahead = carts[i - 1].get();
        if (cart && ahead) cart->SetSlide(*ahead, duration);
    }
}

void CartManager::DelayedSetSlideCarts(float duration) {
    if (_pendingSlide) StopCoroutine(_pendingSlide);
    _pendingSlide = StartCoroutine(DelayedSlide(duration));
}

engine::Routine CartManager::DelayedSlide(float duration) {
    co_await engine::Wait(0.5);
    _pendingSlide = {};
    SetSlideCarts(duration);
}

void CartManager::UpdatePath() {
    ForEachCart(carts, [](Cart& c) { c.UpdatePath(); });
    if (Rocket* r = rocket.get()) r->UpdatePath();
}

void CartManager::CartsScaleDown(float duration) {
    ForEachCart(carts, [duration](Cart& c) { c.ScaleDown(duration); });
}

void CartManager::CartsScaleUp(float duration) {
    ForEachCart(carts, [duration](Cart& c) { c.ScaleUp(duration); });
}

void CartManager::PlayCarts() {
    ForEachCart(carts, [](Cart& c) { c.IsActive = true; });
}

void CartManager::PauseCarts() {
    ForEachCart(carts, [](Cart& c) { c.IsActive = false; });
}

void CartManager::SetAnims(bool b) {
    ForEachCart(carts, [b](Cart& c) { c.FunAnim(b); });
}

float CartManager::IncomeX() const {
    return PrefKey::IncomeX.Get();
}
int CartManager::HasRocket() const {
    return PrefKey::hasRocket.Get();
}
Rocket* CartManager::GetRocket() const {
    return rocket.get();
}

void CartManager::CompMerge() {}
