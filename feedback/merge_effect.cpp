// MergeEffect: the pull, the flash and the level banner, each following its cart while it lives.
#include "feedback/merge_effect.h"

#include "platform/localization.h"
#include "platform/particles.h"
#include "platform/text.h"
#include "platform/time.h"
#include "train/cart.h"

#include <algorithm>
#include <string>

namespace {
// Cart origins sit on the track; the effect centres on their bodies.
constexpr float kBodyHeight = 0.45f;
// Sparks in the cart's own hue vanish against it; gold reads on every level.
constexpr engine::Color kGold{1, 0.84f, 0.3f, 1};

engine::ParticleSystem& AddSystem(engine::GameObject& parent, const char* name, const char* sprite) {
    engine::GameObject& object = engine::GameObject::Create(name);
    object.transform().SetParent(&parent.transform(), false);
    auto& ps = object.AddComponent<engine::ParticleSystem>();
    ps.main.playOnAwake = false;
    ps.main.loop = false;
    ps.emission.rateOverTime = 0;
    ps.sprite = sprite;
    return ps;
}

// A cart on the track; one made this frame still waits at its spawn point below the ground.
Cart* Placed(Cart* cart) {
    return cart && cart->path ? cart : nullptr;
}

glm::vec3 BodyOf(const Cart& cart) {
    return cart.transform().position() + glm::vec3(0, kBodyHeight, 0);
}

engine::Color Brighter(const engine::Color& c, float towardsWhite) {
    return glm::mix(c, engine::Color(1, 1, 1, 1), towardsWhite);
}
}  // namespace

float MergeEffect::BannerScale(float seconds) {
    constexpr float kGrow = 0.16f, kSettle = 0.14f, kFrom = 0.3f, kPeak = 1.25f;
    if (seconds <= 0) return kFrom;
    if (seconds < kGrow) {
        const float t = seconds / kGrow;
        return kFrom + (kPeak - kFrom) * (1 - (1 - t) * (1 - t));
    }
    if (seconds < kGrow + kSettle) return kPeak + (1 - kPeak) * ((seconds - kGrow) / kSettle);
    return 1;
}

float MergeEffect::BannerAlpha(float seconds, float length) {
    const float fadeFrom = 0.6f * length;
    if (seconds <= fadeFrom) return 1;
    if (seconds >= length) return 0;
    return 1 - (seconds - fadeFrom) / (length - fadeFrom);
}

void MergeEffect::Awake() {
    // Drawn into the carts: born on a shell around them and moving inwards, in the carts' own space.
    engine::ParticleSystem& pull = AddSystem(gameObject(), "MergePull", "star");
    pull.main.loop = true;
    pull.main.simulationSpace = engine::ParticleSpace::Local;
    pull.main.startLifetime = engine::MinMax(0.35f, 0.45f);
    pull.main.startSpeed = engine::MinMax(-2.6f, -1.8f);
    pull.main.startSize = engine::MinMax(0.22f, 0.38f);
    pull.main.endSizeFactor = 0.4f;
    pull.main.maxParticles = 60;
    pull.emission.rateOverTime = 70;
    pull.shape.shape = engine::ParticleShape::Sphere;
    pull.shape.radius = 0.95f;
    _pull = &pull;

    engine::ParticleSystem& flash = AddSystem(gameObject(), "MergeFlash", "soft");
    flash.main.startLifetime = engine::MinMax(0.22f, 0.3f);
    flash.main.startSpeed = 0;
    flash.main.startSize = engine::MinMax(2.2f, 2.8f);
    flash.main.endSizeFactor = 1.6f;
    flash.main.maxParticles = 6;
    flash.shape.shape = engine::ParticleShape::Point;
    _flash = &flash;

    engine::ParticleSystem& sparks = AddSystem(gameObject(), "MergeSparks", "star");
    sparks.main.startLifetime = engine::MinMax(0.45f, 0.7f);
    sparks.main.startSpeed = engine::MinMax(2.5f, 4.5f);
    sparks.main.startSize = engine::MinMax(0.2f, 0.36f);
    sparks.main.gravityModifier = 0.6f;
    sparks.main.drag = 1.5f;
    sparks.main.angularVelocity = engine::MinMax(-360, 360);
    sparks.main.maxParticles = 80;
    sparks.shape.shape = engine::ParticleShape::Sphere;
    sparks.shape.radius = 0.3f;
    _sparks = &sparks;

    engine::GameObject& banner = engine::GameObject::Create("MergeBanner");
    banner.transform().SetParent(&transform(), false);
    auto& text = banner.AddComponent<engine::TextMesh>();
    text.fontSize = 10;
    text.characterSize = bannerSize;
    text.fontStyle = engine::FontStyle::Bold;
    text.outline = true;
    text.outlineColor = engine::Color(0.08f, 0.06f, 0.1f, 1);
    _banner = &text;
    banner.SetActive(false);
}

engine::Color MergeEffect::LevelColor(int level) const {
    if (levelColors.empty()) return engine::Color(1, 0.85f, 0.35f, 1);
    return levelColors[static_cast<std::size_t>(
        std::clamp(level, 0, static_cast<int>(levelColors.size()) - 1))];
}

void MergeEffect::Begin(const std::vector<Cart*>& merging) {
    Cart* into = merging.empty() ? nullptr : merging.front();
    engine::ParticleSystem* pull = _pull.get();
    if (!into || !pull) return;
    _pullFocus = into;
    _pullSeen = BodyOf(*into);
    _pulling = true;
    const engine::Color c = LevelColor(into->cartLevel);
    pull->main.startColorMin = kGold;
    pull->main.startColorMax = Brighter(c, 0.7f);
    pull->transform().SetPosition(_pullSeen);
    pull->Play(false);
}

void MergeEffect::Finish(Cart& merged) {
    // The new cart is placed on the track only when it starts, next frame; until then it stands where
    // the carts it replaces were last seen.
    const bool seen = Placed(&merged) || _pulling;
    const glm::vec3 at = Placed(&merged) ? BodyOf(merged) : _pullSeen;
    _pulling = false;
    _pullFocus.reset();
    if (engine::ParticleSystem* pull = _pull.get()) pull->Stop(false);

    const engine::Color c = LevelColor(merged.cartLevel);
    // Without a place to show them (no pull seen, cart not on the track yet) the flash and sparks are left
    // out.
    if (engine::ParticleSystem* flash = seen ? _flash.get() : nullptr) {
        flash->main.startColorMin = Brighter(c, 0.6f);
        flash->main.startColorMax = engine::Color(1, 1, 1, 0.9f);
        // Raised so the glow shows round the new cart rather than behind it.
        flash->transform().SetPosition(at + glm::vec3(0, 0.3f, 0));
        flash->Emit(4);
    }
    if (engine::ParticleSystem* sparks = seen ? _sparks.get() : nullptr) {
        sparks->main.startColorMin = kGold;
        sparks->main.startColorMax = Brighter(c, 0.8f);
        sparks->transform().SetPosition(at);
        sparks->Emit(flashSparks);
    }

    _bannerFocus = &merged;
    _bannerSeen = at - glm::vec3(0, kBodyHeight, 0);
    _showTime = 0;
    _showing = true;
    if (engine::TextMesh* text = _banner.get()) {
        const std::string phrase = engine::Localization::Has("MergeLevelUp")
                                       ? engine::Localization::Get("MergeLevelUp")
                                       : "LV {[Level]}";
        text->SetText(
            engine::Localization::ApplyParameters(phrase, {{"Level", std::to_string(merged.cartLevel + 1)}}));
        text->characterSize = bannerSize;
        text->color = Brighter(c, 0.35f);
        text->gameObject().SetActive(true);
    }
    Follow();
}

void MergeEffect::EndShow() {
    _showing = false;
    _bannerFocus.reset();
    if (engine::TextMesh* text = _banner.get()) text->gameObject().SetActive(false);
}

void MergeEffect::Follow() {
    if (Cart* cart = Placed(_pullFocus.get())) _pullSeen = BodyOf(*cart);
    if (engine::ParticleSystem* pull = _pull.get(); pull && _pulling)
        pull->transform().SetPosition(_pullSeen);

    if (!_showing) return;
    if (Cart* cart = Placed(_bannerFocus.get())) _bannerSeen = cart->transform().position();
    engine::TextMesh* text = _banner.get();
    if (!text) return;
    const float rise = bannerRise * std::min(1.0f, _showTime / bannerSeconds);
    text->transform().SetPosition(_bannerSeen + glm::vec3(0, bannerHeight + rise, 0));
    text->transform().SetLocalScale(glm::vec3(BannerScale(_showTime)));
    text->color.w = BannerAlpha(_showTime, bannerSeconds);
}

void MergeEffect::LateUpdate() {
    // A merge whose cart is gone before it completes (a scene change, a reset) ends its pull here.
    if (_pulling && !_pullFocus) {
        _pulling = false;
        if (engine::ParticleSystem* pull = _pull.get()) pull->Stop(false);
    }
    if (_showing) {
        _showTime += engine::Time::deltaTime();
        if (_showTime >= bannerSeconds) {
            EndShow();
            return;
        }
    }
    Follow();
}
