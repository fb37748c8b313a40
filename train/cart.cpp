// Cart: movement along the path, spacing and merge slides, scaling, cheering and earning at flags.
#include "train/cart.h"

#include "core/object_pooler.h"
#include "core/pref_keys.h"
#include "core/ui_manager.h"
#include "economy/currency_ui.h"
#include "economy/floating_text.h"
#include "economy/game_economy.h"
#include "economy/upgrade_ui.h"
#include "feedback/flying_coins.h"
#include "platform/physics.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "train/cart_manager.h"
#include "train/particle_holder.h"
#include "train/rail_flag.h"
#include "train/rail_manager.h"
#include "train/rocket.h"
#include "train/specail_flag.h"
#include "train/stickman.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

namespace {
// One engine shared by the draws, seeded on first use, so the scatter of the texts differs from
// run to run.
std::mt19937& Random() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

float RandomRange(float min, float max) {
    return std::uniform_real_distribution<float>(min, max)(Random());
}

void CheckUpgradeButtons() {
    if (auto* ui = Orvix::UI::UIManager::Instance())
        if (UpgradeUI* upgrades = ui->GetUpgradeUI()) upgrades->CheckButtons();
}

// Compares identity, not level. In a train of one cart the same cart is both head and tail.
bool IsHead(const CartManager& manager, const Cart& cart) {
    return !manager.carts.empty() && manager.carts.front().get() == &cart;
}

bool IsTail(const CartManager& manager, const Cart& cart) {
    return !manager.carts.empty() && manager.carts.back().get() == &cart;
}
}  // namespace

// The bounds come before the cast, since casting a float outside the int range is undefined. In
// between, 7.9 gives 7 and -7.9 gives -7; NaN earns nothing.
int TruncateEarning(float money) {
    if (std::isnan(money)) return 0;
    // Saturate rather than wrap: an earning too large for an int must never arrive as a loss.
    if (money >= 2147483647.0f) return std::numeric_limits<int>::max();
    if (money <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(money);
}

void Cart::Start() {
    _endOfPathInstruction = engine::EndOfPathInstruction::Loop;
    transform().SetRotation(glm::quat(1, 0, 0, 0));
    if (particleHolder) particleHolder->transform().SetRotation(glm::quat(1, 0, 0, 0));
    // The path has to be known before Follow, which returns at once without one.
    UpdatePath();
    if (RailManager::Instance()) Follow();
}

void Cart::Update() {
    // A paused cart also holds its slide and merge timers, so both go on from where they stopped.
    if (!IsActive) return;
    // Follow first: the position drawn this frame uses last frame's offset.
    Follow();
    SetParticle();
    if (_slideTimer) SlideAnim();
    if (_mergeTimer) MergeAnim();
}

// Each cart advances its own distance at the shared speed and is drawn pathOffSet behind it. At
// distance 50, speed 6 and a frame of 0.5 s it moves to 53, and an offset of 4 draws it at 49.
// Without a manager the speed is 0 and the cart keeps its place.
void Cart::Follow() {
    engine::SplinePath* p = path.get();
    if (!p) return;
    CartManager* manager = CartManager::Instance();
    const double speed = manager ? static_cast<double>(manager->GetSpeed()) : 0.0;
    distanceTravelled += speed * static_cast<double>(engine::Time::deltaTime());
    const double d = PathDistance();
    if (_placedOn != p) {
        // Onto a new rail or from the spawn point: the step between is no pass through the gates on its way.
        _placedOn = p;
        if (auto* volume = gameObject().GetComponent<engine::Collider>()) volume->SkipSweep();
    }
    const engine::SplinePath::Pose pose = p->GetPoseAtDistance(d, _endOfPathInstruction, _onPath);
    transform().SetPositionAndRotation(pose.point, pose.rotation);
}

// Takes over the distance of the cart ahead, so from here the offsets alone make the spacing. The
// target builds on that cart's own target, so the train must be handled front to back: with follow
// distances of 1 and a head at 0, the next carts get 2 and 4.
void Cart::SetSlide(Cart& nextCart, float duration) {
    _slideTimerDuration = duration;
    _slideTimerCounter = 0;
    distanceTravelled = nextCart.distanceTravelled;
    startPathOffSet = pathOffSet;
    endPathOffSet = followDistance + nextCart.followDistance + nextCart.endPathOffSet;
    _slideTimer = true;
}

void Cart::SlideAnim() {
    // The slide closes one frame after its time is up, landing on the exact target with no
    // rounding left over. A duration of zero ends here on the first frame.
    if (_slideTimerCounter >= _slideTimerDuration) {
        pathOffSet = endPathOffSet;
        _slideTimerCounter = 0;
        _slideTimer = false;
        return;
    }
    _slideTimerCounter += engine::Time::deltaTime();
    const float t =
        _slideTimerDuration > 0 ? std::clamp(_slideTimerCounter / _slideTimerDuration, 0.0f, 1.0f) : 1.0f;
    pathOffSet = startPathOffSet + t * (endPathOffSet - startPathOffSet);
}

// The present offset is kept as the starting point, so the cart closes up from where it stands,
// even in the middle of a slide. The timer starts at zero and is not reset, as a cart is destroyed
// when its merge ends.
void Cart::SetMerge(Cart* target, bool isTrigger) {
    _mergeTarget = target;
    _mergeTrigger = isTrigger;
    _mergeStartPath = pathOffSet;
    _mergeTimer = true;
}

void Cart::MergeAnim() {
    if (_mergeTimerCounter < _mergeTimerDuration) {
        _mergeTimerCounter += engine::Time::deltaTime();
        // The target's offset is read anew each frame, so the cart still meets it if it slides
        // meanwhile. Should the target be gone, the timer runs on and the merge still finishes.
        if (Cart* target = _mergeTarget.get()) {
            const float t = std::clamp(_mergeTimerCounter / _mergeTimerDuration, 0.0f, 1.0f);
            pathOffSet = _mergeStartPath + t * (target->pathOffSet - _mergeStartPath);
        }
        return;
    }
    // MergeCar gives the trigger to the third cart alone, so CompMerge runs once per merge. It
    // removes carts by their place in the list, so the middle one may already be destroyed by
    // then.
    if (_mergeTrigger)
        if (CartManager* manager = CartManager::Instance()) manager->CompMerge();
    _mergeTimer = false;
    engine::Destroy(gameObject());
}

void Cart::ScaleDown(float duration) {
    engine::tween::Scale(transform(), glm::vec3(0), duration).SetLink(gameObject());
}

void Cart::ScaleUp(float duration) {
    // Grows from the scale at the call, not from the first frame's: a rail change starts a shrink in the
    // same frame, and the growth, applied after it, must hold the cart at full scale rather than follow it.
    const glm::vec3 from = transform().localScale();
    engine::Ref<engine::Transform> scaled(transform());
    engine::tween::To([from] { return from; },
                      [scaled](glm::vec3 v) {
                          if (scaled) scaled->SetLocalScale(v);
                      },
                      glm::vec3(1), duration)
        .SetLink(gameObject());
}

void Cart::SetParticle() {
    if (particleHolder) particleHolder->SetSize();
}

// Runs each frame, so it writes only what differs. The cheer is compared once for the cart, and
// the starting -1 lets the first call through whichever value it brings. The emoji is compared per
// passenger.
void Cart::FunAnim(bool isFun, bool rocketAttached) {
    // Must match the name of the animator's parameter letter for letter, so the spelling stays.
    static const std::string kScream = "screem";
    const bool cheerChanged = _cheerShown != static_cast<signed char>(isFun);
    _cheerShown = static_cast<signed char>(isFun);
    for (auto& ref : stickmans) {
        Stickman* stickman = ref.get();
        if (!stickman) continue;
        if (engine::Animator* animator = stickman->RoleAnimator.get(); animator && cheerChanged)
            animator->SetBool(kScream, isFun);
        if (engine::GameObject* emoji = stickman->EmojiGO.get();
            emoji && emoji->activeSelf() != rocketAttached)
            emoji->SetActive(rocketAttached);
    }
}

// The draws' ranges suit carts about four units long; ours are about one, so the text keeps the same
// place relative to the cart rather than floating off several cart heights above it.
constexpr float kMoneyTextSpread = 0.25f;

void Cart::MoneyText() {
    const glm::vec3 p = transform().position();
    // After scaling, the text appears up to 0.25 to either side of the cart and 0.5 to 1.5 above
    // it.
    const float r1 = RandomRange(-1.0f, 1.0f);
    const float r2 = RandomRange(2.0f, 6.0f);
    engine::GameObject* text = nullptr;
    if (auto* pooler = Orvix::Utilities::ObjectPooler::Instance())
        text = pooler->Spawn("FloatingText",
                             glm::vec3(p.x + r1 * kMoneyTextSpread, p.y + r2 * kMoneyTextSpread, p.z));
    const float base = cartMoney ? static_cast<float>(cartMoney->money) : 0.0f;
    // A cart worth 10 with an income factor of 1.2 earns 12, or 18 at a special flag. The text
    // gets this full float; the credit in SetMoney is cut to a whole amount. The money is paid
    // even if no text could be spawned.
    const float money = moneyMul * (PrefKey::IncomeX.Get() * base);
    if (text)
        if (auto* floating = text->GetComponent<Orvix::UI::Currency::FloatingText>())
            floating->PlayMoneyText(money);
    // Comes before the coins, which are handed the player's balance as read after the credit.
    SetMoney(money);
    if (auto* coins = FlyingCoins::Instance())
        coins->OnEarning(TruncateEarning(money), Orvix::Economy::GameEconomy::PlayerMoney(), p);
}

void Cart::SetMoney(float money) {
    if (auto* ui = Orvix::UI::UIManager::Instance())
        if (auto* currency = ui->GetCurrencyUI()) currency->AddMoney(TruncateEarning(money), false);
    CheckUpgradeButtons();
}

// Without a rail the path becomes null, and Follow then leaves the cart where it is.
void Cart::UpdatePath() {
    RailManager* rails = RailManager::Instance();
    Rail* rail = rails ? rails->GetCurrentRail() : nullptr;
    path = rail ? rail->GetPath() : nullptr;
}

// Each cart of the train earns at a flag, while the gate, the new spacing and the rocket are left
// to the head, so they happen once per pass of the train.
void Cart::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& flag = other.gameObject();
    if (!flag.CompareTag("Flag")) return;
    CartManager* manager = CartManager::Instance();
    if (manager) ++manager->flagPasses;

    // Set back at each flag, so the bonus of a special one does not carry over to the next.
    moneyMul = 1;
    if (auto* special = flag.GetComponentInParent<SpecailFlag>(true)) {
        special->PlayParticle();
        moneyMul = 1.5f;
    }
    MoneyText();

    if (!manager || !IsHead(*manager, *this)) return;
    if (auto* gate = flag.GetComponentInParent<Orvix::RailFlag>(true)) gate->DoorAnimStart();
    // Before the rocket's slide, because its back part is placed from the tail's new target
    // offset.
    manager->SetSlideCarts(0.4f);
    if (manager->HasRocket() == 1)
        if (Rocket* rocket = manager->GetRocket()) {
            rocket->SlideAfterNewCar();
            rocket->SetDistanceTravelled();
        }
}

// The gate opened by the head stays open until the tail has left. The tail is looked up at that
// moment, so a cart added behind during the pass is the one that closes it.
void Cart::OnTriggerExit(engine::Collider& other) {
    engine::GameObject& flag = other.gameObject();
    if (!flag.CompareTag("Flag")) return;
    CartManager* manager = CartManager::Instance();
    if (!manager || !IsTail(*manager, *this)) return;
    if (auto* gate = flag.GetComponentInParent<Orvix::RailFlag>(true)) gate->DoorAnimStop();
}
