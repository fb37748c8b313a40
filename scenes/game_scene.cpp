// Builds the game scene from the game data.
#include "scenes/game_scene.h"
#include "scenes/game_textures.h"

#include "analytics/rate_us_manager.h"
#include "control/touch_controls.h"
#include "core/object_pooler.h"
#include "core/particle_pooler.h"
#include "core/save_trouble_banner.h"
#include "economy/floating_text.h"
#include "economy/income_button.h"
#include "economy/merge_button.h"
#include "economy/offline_earnings.h"
#include "feedback/flying_coins.h"
#include "feedback/merge_effect.h"
#include "feedback/sound_clips.h"
#include "feedback/sound_ctrl.h"
#include "feedback/speed_puffs.h"
#include "feedback/tap_burst.h"
#include "platform/camera.h"
#include "platform/mesh_builder.h"
#include "platform/render.h"
#include "platform/world.h"
#include "scenes/game_screen.h"
#include "scenes/game_templates.h"
#include "scenes/offer_screen.h"
#include "scenes/rate_us_screen.h"
#include "scenes/stored_state.h"
#include "train/cart_manager.h"
#include "train/load_carts_organiser.h"
#include "train/rail_manager.h"

#include <memory>
#include <vector>

namespace {
engine::GameObject& Root(const std::string& name) {
    return engine::GameObject::Create(name);
}
}  // namespace

void BuildGameScene(engine::Scene&, const GameData& data) {
    ClampStoredState(data);
    engine::GameObject& camera = Root("Main Camera");
    camera.tag = "MainCamera";
    // The whole world lies a few units to a few tens in front: a near plane well off the eye keeps depth
    // precise enough that thin parts lying on others do not flicker.
    auto& lens = camera.AddComponent<engine::Camera>();
    lens.nearClipPlane = 1.0f;
    lens.farClipPlane = 400.0f;
    // Start high above the first placement so the opening glide settles onto the rail.
    if (!data.rails.empty()) {
        const RailData& first = data.rails.front();
        camera.transform().SetPosition(first.cameraPosition * 1.25f);
        camera.transform().LookAt(first.cameraLookAt);
    }

    camera.GetComponent<engine::Camera>()->backgroundColor = engine::Color(0.42f, 0.58f, 0.42f, 1);

    // A warm key light from behind the camera's left and a cool sky fill; together they stay at about
    // one on surfaces facing up, so colours read as painted rather than washed out.
    engine::GameObject& light = Root("Directional Light");
    auto& sun = light.AddComponent<engine::Light>();
    sun.intensity = 0.72f;
    sun.ambientColor = engine::Color(0.46f, 0.5f, 0.6f, 1);
    light.transform().SetEulerAngles(glm::vec3(55, 60, 0));

    engine::GameObject& ground = Root("Ground");
    // The vignette is worked out per vertex: lines every 5 units out to its radius, where it turns flat.
    constexpr float kGroundHalf = 80, kVignetteRadius = 45;
    std::vector<float> lines{-kGroundHalf};
    for (float x = -kVignetteRadius; x <= kVignetteRadius; x += 5) lines.push_back(x);
    lines.push_back(kGroundHalf);
    ground.AddComponent<engine::MeshFilter>().sharedMesh =
        std::make_shared<engine::Mesh>(engine::MeshBuilder::Grid(lines, lines));
    auto groundMaterial = std::make_shared<engine::MaterialPtr::element_type>();
    groundMaterial->color = engine::Color(0.58f, 0.74f, 0.5f, 1);
    groundMaterial->SetFloat("_Vignette", 0.3f);
    groundMaterial->SetFloat("_VignetteRadius", kVignetteRadius);
    auto& groundRenderer = ground.AddComponent<engine::MeshRenderer>();
    groundRenderer.SetMaterial(groundMaterial);
    groundRenderer.castShadow = false;
    ground.transform().SetPosition(glm::vec3(0, -0.02f, 0));

    engine::GameObject* tapHint = nullptr;
    engine::GameObject* screen = BuildGameScreen(data.screen);
    if (screen) {
        // The price curves of the buttons that hold their own. The merge button counts as hiding until a
        // merge is possible, so its first appearance starts the merge step of the tutorial.
        for (auto* merge : screen->GetComponentsInChildren<MergeButton>(true)) {
            merge->_mergePrice = data.mergePrice;
            merge->hiding = true;
        }
        for (auto* income : screen->GetComponentsInChildren<IncomeButton>(true))
            income->incomePrice = data.incomePrice;
        if (engine::Transform* hint = screen->transform().Find("TapHint")) tapHint = &hint->gameObject();
        SaveTroubleBanner::Build(screen->transform());
        for (auto* offline : screen->GetComponentsInChildren<OfflineEarnings>(true)) {
            offline->settings = data.offline;
            for (const CartData& cart : data.carts) offline->cartMoney.push_back(cart.money);
        }
    }

    // Enough rising "$" texts for every cart of a long train passing flags within their one-second rise.
    Root("ObjectPooler")
        .AddComponent<Orvix::Utilities::ObjectPooler>()
        .Pools.push_back({"FloatingText", Orvix::UI::Currency::FloatingText::MakeTemplate(), 40});
    Root("ParticlePooler").AddComponent<Orvix::Utilities::ParticlePooler>();
    Root("TouchControls").AddComponent<TouchControls>().tipObj = tapHint;
    Root("TapBurst").AddComponent<TapBurst>();
    auto& merges = Root("MergeEffect").AddComponent<MergeEffect>();
    for (const CartData& cart : data.carts) merges.levelColors.push_back(cart.color);
    Root("FlyingCoins").AddComponent<FlyingCoins>().settings = data.flyingCoins;
    Root("SpeedPuffs").AddComponent<SpeedPuffs>();
    Root("RateUsManager").AddComponent<RateUsManager>().RateViewTemplate = RateUsViewTemplate();
    // Four sources: a burst of clicks and a merge overlap without cutting each other off.
    auto& sound = Root("SoundCtrl").AddComponent<SoundCtrl>();
    sound.audios = SoundClips::AudioItems();
    sound.cnt = 4;
    sound.bodyObject = {"SfxSource", [](engine::GameObject& o) {
                            o.AddComponent<engine::AudioSource>().playOnAwake = false;
                        }};
    BuildOfferControllers(screen, data);

    auto& carts = Root("CartManager").AddComponent<CartManager>();
    for (const CartData& cart : data.carts) carts._cartTemplates.push_back(MakeCartTemplate(cart));
    carts.cartPrice = data.cartPrice;
    carts.rocketSpeed = data.rocketSpeed;
    carts._rocketTemplate = MakeRocketTemplate();

    // Last of the managers: it builds the rail when it wakes and reaches everything above.
    auto& rails = Root("RailManager").AddComponent<RailManager>();
    for (std::size_t i = 0; i < data.rails.size(); ++i)
        rails._railList.rails.push_back(MakeRailTemplate(data.rails[i], static_cast<int>(i)));
    rails.sizeUpPrice = data.sizeUpPrice;
    rails.camSpeed = data.camSpeed;

    Root("LoadCartsOrganiser").AddComponent<LoadCartsOrganiser>();
}

void RegisterGameScenes(engine::World& world, const GameData& data) {
    RegisterGameTextures();
    auto shared = std::make_shared<const GameData>(data);
    world.RegisterScene(kGameSceneName, [shared](engine::Scene& scene) { BuildGameScene(scene, *shared); });
}
