// MoneyIconGroup and MoneyIconAnimations: launching the icons, their spin and flight, the target's punch.
#include "economy/money_icon_group.h"

#include "core/helper.h"
#include "core/ui_manager.h"
#include "economy/currency_ui.h"
#include "platform/tween.h"

#include <random>

namespace Orvix::UI::Currency {

namespace {

// Flies a group's icons to a shared target and makes the target punch as each one lands.
// MonoIconGroup-style launching starts in Init, which activates the icons; an icon's OnEnable then
// starts its spin and flight, and the end of the flight raises onComplete. The handler set by Init
// punches the target and switches the icon off, whereupon OnDisable puts it back at its start.
int RandomTurn() {
    static std::mt19937 rng{std::random_device{}()};
    // Both ends are included: from half a turn to one degree short of two full turns.
    return std::uniform_int_distribution<int>(180, 719)(rng);
}

}  // namespace

float MoneyIconAnimations::duration() const {
    if (auto* ui = UIManager::Instance())
        if (auto* currency = ui->GetCurrencyUI()) return currency->moneyAnimationDuration;
    // Used when the hub or the currency display is absent.
    return 1.5f;
}

void MoneyIconAnimations::OnEnable() {
    engine::Transform& t = transform();
    // Taken before the flight moves the icon, as OnDisable returns it to this place.
    startPos = t.position();
    const float length = duration();
    const glm::vec3 euler = t.localEulerAngles();
    engine::tween::LocalRotate(t, euler + glm::vec3(0, 0, static_cast<float>(RandomTurn())), length,
                               engine::RotateMode::FastBeyond360)
        .SetEase(engine::Ease::InExpo)
        .SetUpdate(true)
        .SetLink(gameObject());
    // Without a target the icon only spins; onComplete is raised by the flight alone.
    if (!target) return;
    engine::Ref<MoneyIconAnimations> self(this);
    engine::tween::Move(t, target->position(), length)
        .SetEase(engine::Ease::InBack)
        .SetUpdate(true)
        .SetLink(gameObject())
        .OnComplete([self] {
            if (self) self->onComplete.Invoke();
        });
}

void MoneyIconAnimations::OnDisable() {
    // The tweens go first, or a running flight could move the icon away from the restored
    // position.
    engine::tween::Kill(&transform());
    transform().SetPosition(startPos);
}

void MoneyIconGroup::OnEnable() {
    Collect();
}

void MoneyIconGroup::Collect() {
    // Children are gathered once, so a repeated enable or launch does not list them twice.
    if (_collected) return;
    _collected = true;
    for (int i = 0; i < transform().childCount(); ++i) {
        if (auto* anim = transform().GetChild(i)->gameObject().GetComponent<MoneyIconAnimations>()) {
            anim->target = target;
            anims.emplace_back(anim);
        }
    }
}

void MoneyIconGroup::Init() {
    Collect();  // a group launched before it was ever enabled still knows its icons
    engine::Ref<MoneyIconGroup> self(this);
    for (auto& ref : anims) {
        MoneyIconAnimations* anim = ref.get();
        if (!anim) continue;
        anim->target = target;  // the group's target may have been wired after the icons were collected
        anim->gameObject().SetActive(true);
        // Each launch adds a handler, so the old one is dropped first; otherwise a third launch
        // would punch three times per icon.
        anim->onComplete.Clear();
        engine::Ref<MoneyIconAnimations> icon(anim);
        anim->onComplete.Add([self, icon] {
            if (self && self->target) {
                engine::Transform& t = *self->target;
                // Ends a punch still running from an earlier icon, so the next one does not build
                // on a half-changed scale.
                engine::tween::Complete(&t);
                engine::tween::PunchScale(t, glm::vec3(0.9f), 0.2f, 2, 0.5f)
                    .SetUpdate(true)
                    .SetLink(t.gameObject());
            }
            if (icon) icon->gameObject().SetActive(false);
        });
    }
    if (isActiveAndEnabled()) {
        StartCoroutine(Utilities::Helper::InvokeAction(
            [self] {
                // Sets the target back to plain scale after the punches: with the fallback flight
                // of 1.5 and a punch of 0.2 they are over by 1.7, before the 2.5 delay ends.
                if (self && self->target) self->target->SetLocalScale(glm::vec3(1));
            },
            2.5f));
    }
}

}  // namespace Orvix::UI::Currency
