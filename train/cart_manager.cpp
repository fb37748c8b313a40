// CartManager: the train half (creation, placement, spacing, rebuild from the saved counts).
#include "train/cart_manager.h"

#include "control/touch_controls.h"
#include "core/level_manager.h"
#include "core/pref_keys.h"
#include "core/ui_manager.h"
#include "economy/game_economy.h"
#include "economy/upgrade_ui.h"
#include "feedback/merge_effect.h"
#include "feedback/sound_ctrl.h"
#include "offers/auto_click_button.h"
#include "offers/low_tier_prompt_controller.h"
#include "offers/mini_rocket_boost_button.h"
#include "platform/debug_log.h"
#include "platform/text.h"
#include "platform/tween.h"
#include "train/cart.h"
#include "train/rail_manager.h"
#include "train/rocket.h"

#include <algorithm>
#include <cmath>

namespace {
void CheckUpgradeButtons() {
    if (auto* ui = Orvix::UI::UIManager::Instance())
        if (UpgradeUI* upgrades = ui->GetUpgradeUI()) upgrades->CheckButtons();
}

// Skips carts that were destroyed but are still listed. The function must not add or remove carts,
// since the list is being walked.
template <class F>
void ForEachCart(std::vector<engine::Ref<Cart>>& carts, F&& f) {
    for (auto& ref : carts)
        if (Cart* cart = ref.get()) f(*cart);
}
}  // namespace

void CartManager::OnEnable() {
    using Orvix::SceneManagement::LevelManager;
    // The handler holds a Ref rather than a bare this, so a level start arriving after the manager
    // is gone does nothing. The token is kept because OnDisable needs it to take the handler off
    // again.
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
    // The saved carts only: one bought or gifted during the wait is already in the train and in the counts.
    StartCoroutine(RestoreTrain(currentCartCounts));
}

// Takes its list by value: it sleeps for a second while currentCartCounts may change underneath.
// Counts of {2, 0, 1} create levels 2, 0, 0 in that order.
engine::Routine CartManager::RestoreTrain(std::vector<int> saved) {
    co_await engine::Wait(1.0);
    // Highest level first, so the train is ordered by level with the best cart at the head.
    for (int lv = static_cast<int>(saved.size()) - 1; lv >= 0; --lv)
        for (int n = 0; n < saved[static_cast<std::size_t>(lv)]; ++n)
            CreateCart(static_cast<int>(carts.size()), lv);
    // Set after the last cart, then the buttons are checked again, because what they offer depends
    // on the train that now stands.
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
    // One commit for the whole list: a crash between two keys would show a train the player never had.
    engine::PrefsBatch batch;
    for (std::size_t i = 0; i < currentCartCounts.size(); ++i)
        PrefKey::CurrentCart.Set(static_cast<int>(i), currentCartCounts[i]);
}

// Builds a cart and puts it in the train, or logs, returns null and leaves the train as it was. It
// does not touch the saved counts: the restore creates carts that are already counted, so a caller
// adding a new one must count it itself.
Cart* CartManager::CreateCart(int index, int cartLv) {
    if (cartLv < 0 || cartLv >= static_cast<int>(_cartTemplates.size()) ||
        !_cartTemplates[static_cast<std::size_t>(cartLv)].IsValid()) {
        engine::Debug::LogError("CreateCart: no template for level " + std::to_string(cartLv), this);
        return nullptr;
    }
    const int count = static_cast<int>(carts.size());
    // An empty train takes index 0 and no other. Otherwise 1 up to the size is allowed, so with
    // three carts 1 to 3 are valid and the head is never pushed from its place.
    if (index < 0 || index > count || (count > 0 && index < 1)) {
        engine::Debug::LogError("CreateCart: index " + std::to_string(index) + " outside the train", this);
        return nullptr;
    }

    // The position is just a holding spot; the cart reaches the rail through its own Follow.
    engine::GameObject& object = engine::Instantiate(_cartTemplates[static_cast<std::size_t>(cartLv)],
                                                     glm::vec3(0, -1, 0), glm::quat(1, 0, 0, 0));
    Cart* cart = object.GetComponent<Cart>();
    if (!cart) {
        engine::Debug::LogError(
            "CreateCart: the template of level " + std::to_string(cartLv) + " has no Cart", this);
        engine::Destroy(object);
        return nullptr;
    }
    // Needs the cart ahead for its spacing. For the first cart, or if the one ahead is gone, the
    // distance is taken from the rail instead and the offsets stay as the template has them.
    if (count > 0 && carts[static_cast<std::size_t>(index - 1)]) {
        Cart& prev = *carts[static_cast<std::size_t>(index - 1)];
        // From where the cart ahead is now, not where its slide is taking it.
        const float offset = cart->followDistance + prev.followDistance + prev.pathOffSet;
        // Present and target offset are set alike, so the cart stands in place without a slide of
        // its own and the carts behind can measure from it. With follow distances of 1 and the
        // cart ahead at offset 2, both become 4.
        cart->pathOffSet = offset;
        cart->endPathOffSet = offset;
        cart->distanceTravelled = prev.distanceTravelled;
    } else {
        RailManager* rails = RailManager::Instance();
        Rail* rail = rails ? rails->GetCurrentRail() : nullptr;
        cart->distanceTravelled = rail ? rail->distanceTravelled : 0.0;
    }
    // The carts behind keep their old offsets here; the callers that insert into a standing train
    // make room with SetSlideCarts afterwards.
    carts.insert(carts.begin() + index, engine::Ref<Cart>(cart));
    cart->UpdatePath();
    cart->transform().SetLocalScale(glm::vec3(0.75f));
    cart->IsActive = true;

    // The second half of the pop starts 0.3 s later, when the cart may have been destroyed, so the
    // callback holds a Ref and checks it. The cart goes from 0.75 to 1.3 and back to 1 in 0.6 s.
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
    // A newer request replaces the waiting one, so several changes in quick succession end in a
    // single repeat, half a second after the last.
    if (_pendingSlide) StopCoroutine(_pendingSlide);
    _pendingSlide = StartCoroutine(DelayedSlide(duration));
}

engine::Routine CartManager::DelayedSlide(float duration) {
    co_await engine::Wait(0.5);
    // Cleared before the slide starts, so that a later request does not try to stop a routine that
    // has already done its wait.
    _pendingSlide = {};
    SetSlideCarts(duration);
}

// Has to run after the current rail has changed: each cart asks the rail manager for it and keeps
// the path until the next call.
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
    // Read once for the whole train: this runs every frame.
    const bool rocketAttached = HasRocket() == 1;
    ForEachCart(carts, [b, rocketAttached](Cart& c) { c.FunAnim(b, rocketAttached); });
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

void CartManager::AddRocket() {
    // The saved flag tells whether a boost is running, not whether a rocket object exists: it
    // drops when the time is up, while the object still shrinks. That is why the pointer is looked
    // at separately below.
    if (HasRocket() == 1) return;
    // One still shrinking away after its boost gives way to the new one at once.
    if (Rocket* old = rocket.get()) engine::Destroy(old->gameObject());
    rocket.reset();
    if (!_rocketTemplate.IsValid()) {
        engine::Debug::LogError("AddRocket: no rocket template", this);
        return;
    }
    engine::GameObject& object =
        engine::Instantiate(_rocketTemplate, glm::vec3(0, -1, 0), glm::quat(1, 0, 0, 0));
    Rocket* attached = object.GetComponent<Rocket>();
    rocket = attached;
    // With a minimum of 10, a step of 2.5 and a cap of 20, a count of 3 gives 17.5 s. The rocket
    // keeps the 17.5, while the button's text is floored to 17.
    const int count = PrefKey::rocketCount.Get();
    if (rocketSpeed) {
        const float duration = std::min(
            rocketSpeed->MinRocketWorkTime + rocketSpeed->RocketWorkTimeIncrease * static_cast<float>(count),
            rocketSpeed->MaxRocketWorkTime);
        auto* ui = Orvix::UI::UIManager::Instance();
        MiniRocketBoostButton* button = ui ? ui->miniRocketBoostButton.get() : nullptr;
        if (button) button->SetRocketTimerFillBar(duration);
        if (attached) attached->CurrentRocketDuration = duration;
        if (engine::Text* text = button ? button->_timeText.get() : nullptr)
            text->SetText("For " + std::to_string(Orvix::Economy::SaturatingInt(std::floor(duration))) +
                          " Sec");
    }
    // Written this late so that a missing template does not leave a boost on record with no rocket
    // to end it. The speed limits are set again after it, with the boost already recorded.
    PrefKey::hasRocket.Set(1);
    if (auto* touch = TouchControls::Instance()) touch->SetSpeedLimits();
}

int CartManager::Lv0CartCount() const {
    return PrefKey::Lv0CartCount.Get();
}
bool CartManager::HasAutoClick() const {
    return PrefKey::HasAutoClick.Get() == 1;
}

// A level needs both a template and a place in the saved counts, so the shorter of the two
// decides: 8 templates and 10 saved levels give 7. With no templates the result is -1, and no
// merge is offered.
int CartManager::TopCartLevel() const {
    const int levels = std::min(static_cast<int>(_cartTemplates.size()), PrefKey::kCartLevels);
    return levels - 1;
}

// Keeps one delayed rocket slide at a time. A newer change of the train makes the older repeat
// pointless, as it was meant for a tail that may no longer be the last.
void CartManager::RestartRocketSlide(engine::Routine routine) {
    if (rocketCor) StopCoroutine(rocketCor);
    rocketCor = StartCoroutine(std::move(routine));
}

// Adds a level 0 cart at the tail. The cart is created first and counted after, so a failed
// creation never reaches the saved counts.
void CartManager::AddCart() {
    if (!CreateCart(static_cast<int>(carts.size()), 0)) return;
    if (currentCartCounts.empty()) return;
    currentCartCounts[0] += 1;
    SaveCurrentCarts();
    // The carts get their targets before the rocket slides, because the rocket's back part is set
    // from the tail's target. The repeats that follow settle the spacing once more after a short
    // wait.
    SetSlideCarts(0.4f);
    DelayedSetSlideCarts(0.4f);
    if (HasRocket() == 1)
        if (Rocket* r = rocket.get()) {
            r->SlideAfterNewCar();
            RestartRocketSlide(r->DelayedSlideAfterNewCar());
        }
}

// Inserts a cart into the middle of the train, for which the place may have to be moved while a
// merge is running. The index counts from the head, and CreateCart refuses one outside the train.
void CartManager::AddCartToIndex(int index, int cartLv) {
    engine::PrefsBatch batch;
    // A merge under way still holds its triple in the list: a cart may not split it, and one ahead of it
    // moves it back one place, or the merge would later remove the wrong carts.
    const bool aheadOfMerge = merging && index <= mergeIndex;
    // With a merge at 2 the triple holds places 2, 3 and 4. A cart meant for 3 or 4 goes to 5,
    // right behind it; one meant for 2 goes in ahead, and the merge moves to 3.
    if (merging && index > mergeIndex && index <= mergeIndex + 2) index = mergeIndex + 3;
    if (!CreateCart(index, cartLv)) return;
    if (aheadOfMerge) ++mergeIndex;
    if (cartLv < static_cast<int>(currentCartCounts.size())) {
        currentCartCounts[static_cast<std::size_t>(cartLv)] += 1;
        SaveCurrentCarts();
    }
    // Quick, to open the gap around the new cart at once; the slower repeat half a second later
    // evens out the spacing.
    SetSlideCarts(0.1f);
    DelayedSetSlideCarts(0.4f);
    if (HasRocket() == 1)
        if (Rocket* r = rocket.get()) {
            r->SlideAfterNewCar();
            RestartRocketSlide(r->DelayedSlideAfterNewCar());
        }
    CheckUpgradeButtons();
}

// Searches from the tail and returns the place just behind the last cart of the level, ready for
// an insertion that keeps the levels together. In a train of levels 2, 1, 1, 0 level 1 gives 3.
// Without such a cart it gives -1, which CreateCart refuses.
int CartManager::GetIndexOfFirstCart(int cartLv) const {
    for (int i = static_cast<int>(carts.size()) - 1; i >= 0; --i) {
        const Cart* cart = carts[static_cast<std::size_t>(i)].get();
        if (cart && cart->cartLevel == cartLv) return i + 1;
    }
    return -1;
}

// Besides answering, it stores the place of the triple nearest the head in mergeIndex, which
// MergeCar then uses, so it has to be called first. Levels 2, 1, 1, 1, 1 give index 1. When the
// answer is no, mergeIndex keeps its old value.
bool CartManager::CheckHasMerge() {
    // A merge under way still has its three carts in the list; offering them again would merge them twice.
    if (merging) return false;
    const int top = TopCartLevel();
    // Written as i + 2 < size because the size is unsigned: size - 2 would wrap to a huge number
    // for a train of one cart.
    for (std::size_t i = 0; i + 2 < carts.size(); ++i) {
        const Cart* a = carts[i].get();
        const Cart* b = carts[i + 1].get();
        const Cart* c = carts[i + 2].get();
        if (!a || !b || !c) continue;
        // A triple of the top level has no next level to become.
        if (a->cartLevel >= top) continue;
        if (a->cartLevel == b->cartLevel && b->cartLevel == c->cartLevel) {
            mergeIndex = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

// Starts the merge at mergeIndex and leaves the three carts in the list. They close up over the
// next frames, and the third one's timer calls CompMerge to swap them for the new cart.
void CartManager::MergeCar() {
    if (merging) return;
    const auto first = static_cast<std::size_t>(mergeIndex);
    // Without its third cart no merge would ever complete, and merging would stay blocked for the run.
    if (mergeIndex < 0 || first + 2 >= carts.size() || !carts[first] || !carts[first + 2]) return;
    const int level = carts[first]->cartLevel;
    if (level < 0 || level + 1 > TopCartLevel() ||
        !_cartTemplates[static_cast<std::size_t>(level + 1)].IsValid())
        return;
    // Stays set until CompMerge clears it, and keeps a second merge from starting on carts that
    // are about to go.
    merging = true;
    // The counts are saved as the merge is paid for, in the caller's commit with the payment: the store
    // never holds the money spent without the merge, and a restart during the slide shows the merged cart.
    CountMerge(level);
    if (auto* ui = Orvix::UI::UIManager::Instance())
        if (UpgradeUI* upgrades = ui->GetUpgradeUI()) upgrades->SetMergeInteractable(false);
    // The first cart is the meeting point and has no merge timer of its own. The second slides to
    // it and the third does too, and also carries the trigger that completes the merge.
    Cart* target = carts[first].get();
    std::vector<Cart*> triple;
    for (std::size_t k = 0; k < 3 && first + k < carts.size(); ++k) {
        Cart* cart = carts[first + k].get();
        if (!cart) continue;
        triple.push_back(cart);
        engine::tween::Scale(cart->transform(), glm::vec3(0.75f), 0.5f).SetLink(cart->gameObject());
        if (k == 1) cart->SetMerge(target, false);
        if (k == 2) cart->SetMerge(target, true);
    }
    if (auto* effect = MergeEffect::Instance()) effect->Begin(triple);
}

// Each way out of here, failures included, has to clear merging, or no later merge could start.
void CartManager::CompMerge() {
    if (auto* sound = SoundCtrl::Instance()) sound->playAudio(AudioItemType::MEARGE);
    const auto first = static_cast<std::size_t>(mergeIndex);
    if (mergeIndex < 0 || first + 2 >= carts.size()) {
        merging = false;
        return;
    }
    // Removes the two places behind the first: with mergeIndex 1 in a train of five, places 2 and
    // 3 go. This drops them from the list; the carts destroy themselves when their merge timers
    // end. The first stays listed until its successor exists.
    carts.erase(carts.begin() + static_cast<std::ptrdiff_t>(first) + 1,
                carts.begin() + static_cast<std::ptrdiff_t>(first) + 3);
    Cart* old = carts[first].get();
    const int nextLevel = old ? old->cartLevel + 1 : -1;
    if (!old || nextLevel > TopCartLevel() ||
        !_cartTemplates[static_cast<std::size_t>(nextLevel)].IsValid()) {
        engine::Debug::LogError("CompMerge: no cart of the level above the merged ones", this);
        merging = false;
        return;
    }
    engine::GameObject& object = engine::Instantiate(_cartTemplates[static_cast<std::size_t>(nextLevel)],
                                                     glm::vec3(0, -1, 0), glm::quat(1, 0, 0, 0));
    Cart* merged = object.GetComponent<Cart>();
    if (!merged) {
        engine::Debug::LogError(
            "CompMerge: the template of level " + std::to_string(nextLevel) + " has no Cart", this);
        engine::Destroy(object);
        merging = false;
        return;
    }
    merged->transform().SetLocalScale(glm::vec3(0.75f));
    engine::Ref<Cart> grown(merged);
    engine::tween::Scale(merged->transform(), glm::vec3(1.3f), 0.3f).SetLink(object).OnComplete([grown] {
        if (Cart* c = grown.get())
            engine::tween::Scale(c->transform(), glm::vec3(1), 0.2f).SetLink(c->gameObject());
    });
    // The new cart takes over the exact spot of the old one, so the swap does not show as a jump.
    merged->distanceTravelled = old->distanceTravelled;
    merged->pathOffSet = old->pathOffSet;
    merged->IsActive = true;

    const int oldLevel = old->cartLevel;
    // The stored marks count levels from 1, so a merged cart of level 2 uses mark 3. The mark lets
    // the prompt appear just the first time a level is reached. A merge of level 0 carts sets its
    // mark without a prompt.
    const int n = merged->cartLevel + 1;
    if (n > 1 && PrefKey::FirstLvCart.Get(n) == 0) {
        if (oldLevel > 0)
            if (auto* offer = LowTierPromptController::Instance()) offer->DisplayPrompt(oldLevel);
        PrefKey::FirstLvCart.Set(n, 1);
    }
    merging = false;
    // Distance, offset and level of the old cart are all read above this point; its place in the
    // list goes to the merged cart right after.
    engine::Destroy(old->gameObject());
    carts[first] = engine::Ref<Cart>(merged);

    if (auto* effect = MergeEffect::Instance()) effect->Finish(*merged);

    // Closes the gap left by the two removed carts. It also gives the merged cart its target
    // offset, as just the present one was copied above; a merged head is not slid and keeps the
    // target it was created with.
    SetSlideCarts(0.4f);
    DelayedSetSlideCarts(0.4f);
    if (HasRocket() == 1)
        if (Rocket* r = rocket.get()) {
            // The merged cart is handed over so that the rocket can tell whether the tail is new:
            // its back part then slides quickly, otherwise at the pace of the carts.
            r->SlideAfterMerge(*merged);
            RestartRocketSlide(r->DelayedSlideAfterMerge(engine::Ref<Cart>(merged)));
        }

    CheckUpgradeButtons();
}

// Three carts of a level become one of the next: counts of {4, 0} turn into {1, 1}. If the next
// level has no place in the list nothing changes, so the three are not taken off without the one
// being added.
void CartManager::CountMerge(int level) {
    const auto up = static_cast<std::size_t>(level + 1);
    const auto down = static_cast<std::size_t>(level);
    if (up >= currentCartCounts.size()) return;
    currentCartCounts[up] += 1;
    // Only a train built outside the saved counts can go below zero; the store keeps what is real.
    currentCartCounts[down] = std::max(0, currentCartCounts[down] - 3);
    SaveCurrentCarts();
}

// Uses the rocket's time settings with a count of its own: minimum 10, step 2.5 and cap 20 give 15
// s for a count of 2. The duration goes to the button, whose bar and text show it.
void CartManager::ApplyAutoClick() {
    const int autoCount = PrefKey::autoCount.Get();
    auto* ui = Orvix::UI::UIManager::Instance();
    if (rocketSpeed) {
        const float duration = std::min(rocketSpeed->MinRocketWorkTime + rocketSpeed->RocketWorkTimeIncrease *
                                                                             static_cast<float>(autoCount),
                                        rocketSpeed->MaxRocketWorkTime);
        if (::AutoClickButton* button = ui ? ui->AutoClickButton.get() : nullptr) {
            button->SetRocketTimerFillBar(duration);
            if (engine::Text* text = button->_timeText.get())
                text->SetText("For " + std::to_string(Orvix::Economy::SaturatingInt(std::floor(duration))) +
                              " Sec");
        }
    }
    if (ui)
        if (engine::GameObject* hand = ui->AutoHandAniGO.get()) hand->SetActive(true);
    // Stored even when there is no UI to show it. The speed limits follow, so that they are set
    // with auto click already on record.
    PrefKey::HasAutoClick.Set(1);
    if (auto* touch = TouchControls::Instance()) touch->SetSpeedLimits();
}
