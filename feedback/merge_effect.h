// MergeEffect: what a player sees of a merge: sparks drawn into the carts as they slide together, a
// flash where the new cart pops out, and a short "LV n" banner over it.
#pragma once

#include "core/singleton.h"
#include "platform/color.h"

#include <glm/glm.hpp>

#include <vector>

class Cart;
namespace engine {
class ParticleSystem;
class TextMesh;
}  // namespace engine

// Only looks: it reads the carts and never changes them, so a merge pays and saves the same with or
// without it. Timed in game time; any cart it follows may vanish at any moment (a size-up, the next
// merge, a scene change), and it then finishes where the cart was last seen.
class MergeEffect : public Orvix::Utilities::Singleton<MergeEffect> {
public:
    std::vector<engine::Color> levelColors;  // index = cart level
    float bannerSeconds = 1.3f;
    float bannerHeight = 1.0f;  // above the cart's origin, clear of its roof
    float bannerRise = 0.7f;
    float bannerSize = 1.3f;  // world height of the banner's text
    int flashSparks = 26;

    // The merge has started: the carts are about to slide into the first of them.
    void Begin(const std::vector<Cart*>& merging);
    // The new cart has taken their place.
    void Finish(Cart& merged);

    bool pulling() const { return _pulling; }
    bool showing() const { return _showing; }
    bool running() const { return _pulling || _showing; }
    engine::ParticleSystem* pull() const { return _pull.get(); }
    engine::ParticleSystem* flash() const { return _flash.get(); }
    engine::ParticleSystem* sparks() const { return _sparks.get(); }
    engine::TextMesh* banner() const { return _banner.get(); }

    // The banner's scale and alpha at a time into its show: pops past full size, then fades at the end.
    static float BannerScale(float seconds);
    static float BannerAlpha(float seconds, float length);

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    engine::Color LevelColor(int level) const;
    void Follow();
    void EndShow();

    // The pull and the banner run apart: the next merge may start while the last banner still shows.
    bool _pulling = false, _showing = false;
    float _showTime = 0;
    engine::Ref<Cart> _pullFocus, _bannerFocus;
    glm::vec3 _pullSeen{0}, _bannerSeen{0};
    engine::Ref<engine::ParticleSystem> _pull, _flash, _sparks;
    engine::Ref<engine::TextMesh> _banner;
};
