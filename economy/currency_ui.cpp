// CurrencyUI: credits and debits through the economy store, and the label's punch and count-down.
#include "economy/currency_ui.h"

#include "core/helper.h"
#include "core/object_pooler.h"
#include "economy/game_economy.h"
#include "economy/money_formatter.h"
#include "economy/money_icon_group.h"
#include "platform/camera.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "platform/tween.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace Orvix::UI::Currency {

using Economy::GameEconomy;
using Economy::SaturatingInt;
using Utilities::Helper;

namespace {

constexpr const char* kSpendId = "SpendMoney";
constexpr int kMoneyIconCount = 100;

engine::Transform* FindDescendant(engine::Transform& root, const std::string& name) {
    for (int i = 0; i < root.childCount(); ++i) {
        engine::Transform* child = root.GetChild(i);
        if (child->gameObject().name == name) return child;
    }
    for (int i = 0; i < root.childCount(); ++i)
        if (engine::Transform* found = FindDescendant(*root.GetChild(i), name)) return found;
    return nullptr;
}

}  // namespace

void CurrencyUI::Awake() {
    moneyIconGroup = GetComponentInChildren<MoneyIconGroup>(true);
    if (engine::Transform* label = FindDescendant(transform(), "PlayerMoney"))
        moneyText = label->gameObject().GetComponentInChildren<engine::Text>(true);
    // Rounded down here, up after every change: a deliberate difference players see as the balance settling.
    const double balance = GameEconomy::PlayerMoney();
    _shownMoney = std::floor(balance);
    if (moneyText) moneyText->SetText(MoneyFormatter::FormatMoney(SaturatingInt(_shownMoney)));

    if (gameObject().activeInHierarchy() && moneyIconTemplate.IsValid()) {
        if (auto* pooler = Utilities::ObjectPooler::Instance())
            pooler->AddToPool("MoneyIcon", moneyIconTemplate, kMoneyIconCount);
        else
            Helper::Log("ObjectPooler missing !");
    }
    transform().SetSiblingIndex(100);
}

void CurrencyUI::ShowMoney(double value) {
    _shownMoney = value;
    if (moneyText) moneyText->SetText(MoneyFormatter::FormatMoney(SaturatingInt(std::ceil(value))));
}

void CurrencyUI::PunchScale(engine::Transform& what, float amount) {
    engine::tween::Complete(&what);
    engine::tween::PunchScale(what, glm::vec3(amount), 0.2f, 2, 0.5f)
        .SetUpdate(true)
        .SetLink(what.gameObject());
}

void CurrencyUI::AddMoney(int amount, bool isAnimated) {
    if (isMoneyCounting) {
        // The running add or count-down reads the balance when it writes the label, so it shows this too.
        GameEconomy::AdjustPlayerMoney(static_cast<float>(amount));
        return;
    }
    currentMoney = GameEconomy::PlayerMoney();
    isMoneyCounting = true;
    nextMoney = currentMoney + static_cast<float>(amount);
    GameEconomy::AdjustPlayerMoney(static_cast<float>(amount));
    if (isAnimated && isActiveAndEnabled()) {
        _addShowing = true;
        StartCoroutine(AnimatedAdd());
        return;
    }
    FinishAdd();
}

void CurrencyUI::OnDisable() {
    // Switching off kills the add's routine; finish it now so the flag cannot stay set and the label is true.
    if (!_addShowing) return;
    _addShowing = false;
    ShowMoney(GameEconomy::PlayerMoney());
    isMoneyCounting = false;
}

engine::Routine CurrencyUI::AnimatedAdd() {
    if (moneyIconGroup) moneyIconGroup->Init();
    co_await engine::WaitRealtime(moneyAnimationDuration * 5.0f / 6.0f);
    if (_addShowing) FinishAdd();  // else finished already when the display was switched off
}

void CurrencyUI::FinishAdd() {
    _addShowing = false;
    if (moneyText) PunchScale(moneyText->transform(), 0.4f);
    // The stored balance rather than nextMoney: earnings credited meanwhile must show too.
    ShowMoney(GameEconomy::PlayerMoney());
    if (target) PunchScale(*target, 0.8f);
    isMoneyCounting = false;
}

bool CurrencyUI::SpendMoney(int amount, bool) {
    const float current = GameEconomy::PlayerMoney();
    const float next = current - static_cast<float>(amount);
    if (next < 0) {
        Helper::LogWarning("Not enough money");
        return false;
    }
    isMoneyCounting = true;
    GameEconomy::AdjustPlayerMoney(-static_cast<float>(amount));  // negating the int overflows at INT_MIN
    engine::tween::Complete(kSpendId);

    // The label shows the stored balance plus what is still to be counted down, so money credited during
    // the count-down is never hidden and the label ends on the balance.
    auto animated = std::make_shared<float>(current);
    engine::Ref<CurrencyUI> self(this);
    auto show = [self, animated, next] {
        if (self) self->ShowMoney(static_cast<double>(GameEconomy::PlayerMoney()) + (*animated - next));
    };
    engine::tween::To([animated] { return *animated; }, [animated](float v) { *animated = v; }, next,
                      moneyAnimationDuration)
        .SetEase(engine::Ease::OutCubic)
        .SetId(kSpendId)
        .SetUpdate(true)
        .SetLink(gameObject())
        .OnUpdate(show)
        .OnComplete([self, show] {
            show();
            if (self) self->isMoneyCounting = false;
        });
    return true;
}

void CurrencyUI::AddMoney(int amount, const glm::vec3& from, bool multiple) {
    if (amount == 0) return;
    const float next = GameEconomy::PlayerMoney() + static_cast<float>(amount);
    GameEconomy::AdjustPlayerMoney(static_cast<float>(amount));
    if (isActiveAndEnabled())
        StartCoroutine(FlyIcons(amount, from, multiple, next));
    else
        ShowMoney(GameEconomy::PlayerMoney());
}

engine::GameObject* CurrencyUI::LaunchIcon(const glm::vec3& screenFrom, float seconds, engine::Ease ease,
                                           std::function<void()> arrived) {
    auto* pooler = Utilities::ObjectPooler::Instance();
    engine::GameObject* icon = pooler ? pooler->Spawn("MoneyIcon", screenFrom, &transform()) : nullptr;
    if (!icon || !target) return icon;
    // A copy handed out again mid-flight starts over instead of landing twice.
    engine::tween::Kill(&icon->transform());
    icon->transform().SetLocalScale(glm::vec3(1));
    engine::Ref<engine::GameObject> iconRef(icon);
    engine::tween::Move(icon->transform(), target->position(), seconds)
        .SetEase(ease)
        .SetId("icon")
        .SetUpdate(true)
        .SetLink(*icon)
        .OnComplete([iconRef, arrived = std::move(arrived)] {
            if (iconRef) iconRef->SetActive(false);
            if (arrived) arrived();
        });
    return icon;
}

engine::Routine CurrencyUI::FlyIcons(int amount, glm::vec3 from, bool multiple, float next) {
    glm::vec3 pos = from;
    if (engine::Camera* camera = engine::Camera::main()) pos = camera->WorldToScreenPoint(from);
    const int count = multiple ? std::clamp(amount, 1, 10) : 1;
    engine::Ref<CurrencyUI> self(this);
    for (int i = 0; i < count; ++i) {
        LaunchIcon(pos, moneyAnimationDuration, engine::Ease::InBack, [self, next] {
            if (!self) return;
            if (self->target) self->PunchScale(*self->target, 0.9f);
            const double halfway = std::ceil((self->_shownMoney + next) / 2.0);
            self->_shownMoney = halfway;
            if (self->moneyText) self->moneyText->SetText(std::to_string(SaturatingInt(halfway)));
        });
        co_await engine::WaitRealtime(0.04);
    }
    co_await engine::WaitRealtime(moneyAnimationDuration);
    ShowMoney(GameEconomy::PlayerMoney());
}

int CurrencyUI::ShowCoinsFrom(const glm::vec3& worldFrom, int count, float seconds) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera || !target || count <= 0 || !isActiveAndEnabled()) return 0;
    const glm::vec3 at = camera->WorldToScreenPoint(worldFrom);
    const glm::vec2 screen(static_cast<float>(engine::Screen::width()),
                           static_cast<float>(engine::Screen::height()));
    if (!(at.z > 0) || at.x < 0 || at.y < 0 || at.x > screen.x || at.y > screen.y) return 0;
    // A small ring round the cart, so the coins read as several from the first frame.
    const float spread = 0.03f * std::min(screen.x, screen.y);
    engine::Ref<CurrencyUI> self(this);
    int launched = 0;
    for (int i = 0; i < count; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
        const glm::vec3 from = at + glm::vec3(std::cos(angle), std::sin(angle), 0) * spread;
        // All leave at once and land one after another: a coin waiting on the canvas would be laid out
        // back to its anchor.
        if (LaunchIcon(glm::vec3(from.x, from.y, 0), seconds + 0.06f * static_cast<float>(i),
                       engine::Ease::InQuad, [self] {
                           if (!self) return;
                           if (self->target) self->PunchScale(*self->target, 0.5f);
                           if (self->moneyText) self->PunchScale(self->moneyText->transform(), 0.15f);
                       }))
            ++launched;
    }
    return launched;
}

}  // namespace Orvix::UI::Currency
