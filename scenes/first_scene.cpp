// Builds the first scene and the loading scene, reads the scene flow data, and registers every scene.
#include "scenes/first_scene.h"
#include "scenes/game_textures.h"
#include "scenes/logo.h"

#include "ads/ad_manager.h"
#include "analytics/analytics_manager.h"
#include "analytics/attribution_link.h"
#include "analytics/game_play_time_stat.h"
#include "analytics/social_sdk_controller.h"
#include "core/debug_options.h"
#include "core/game_manager.h"
#include "core/splash_loading_screen.h"
#include "feedback/haptic_manager.h"
#include "feedback/sound_clips.h"
#include "offers/rw_manager.h"
#include "platform/camera.h"
#include "platform/debug_console.h"
#include "platform/localization.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "scenes/game_scene.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <set>

namespace {

using nlohmann::json;
const std::string kFile = "scene_flow.json";

[[noreturn]] void Fail(const std::string& field, const std::string& what) {
    throw GameDataError(kFile + ": " + field + ": " + what);
}

std::string SceneName(const json& v, const std::string& field) {
    if (!v.is_string() || v.get<std::string>().empty()) Fail(field, "must be a non-empty scene name");
    return v.get<std::string>();
}

engine::GameObject& Ui(const std::string& name, engine::Transform& parent, glm::vec2 anchorMin,
                       glm::vec2 anchorMax, glm::vec2 position, glm::vec2 size) {
    engine::GameObject& o = engine::GameObject::Create(name, &parent);
    auto& rect = o.AddComponent<engine::RectTransform>();
    rect.SetAnchors(anchorMin, anchorMax);
    rect.sizeDelta = size;
    rect.SetAnchoredPosition(position);
    return o;
}

// The splash: a backdrop, the logo, the localised "loading" phrase with its dots and a bar filling each
// second. Returns the canvas object. The backdrop is the camera's clear: a full-screen image on top of
// the clear would cost a software rasteriser a whole extra layer of every splash frame.
engine::GameObject& BuildSplash(const std::string& name, engine::Camera& camera) {
    engine::GameObject& root = engine::GameObject::Create(name);
    root.AddComponent<engine::Canvas>();
    auto& splash = root.AddComponent<Orvix::SceneManagement::SplashLoadingScreen>();
    camera.backgroundColor = engine::ParseHexColor("#243B55");

    // A soft light behind the logo, so the card does not read as a flat fill.
    engine::GameObject& glow =
        Ui("Glow", root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 200}, {1500, 1500});
    auto& glowImage = glow.AddComponent<engine::Image>();
    glowImage.sprite = "soft";
    glowImage.color = engine::ParseHexColor("#5B8DC855");

    RegisterLogo();
    engine::TextureLibrary::PaintAhead(kLogoTexture);  // the largest image of the first frame
    engine::GameObject& logo = Ui("Logo", root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 200}, {920, 460});
    logo.AddComponent<engine::RawImage>().texture = kLogoTexture;

    engine::GameObject& loading =
        Ui("LoadingText", root.transform(), {0.5f, 0}, {0.5f, 0}, {0, 420}, {700, 90});
    auto& loadingText = loading.AddComponent<engine::Text>();
    loadingText.fontSize = 58;
    loadingText.alignment = engine::TextAnchor::MiddleLeft;  // the dots grow without moving the word
    splash.LoadingToken.params = &loading.AddComponent<engine::LocalizationParams>();
    loading.AddComponent<engine::LocalizedText>().key = "Loading";

    engine::GameObject& track =
        Ui("ProgressTrack", root.transform(), {0.5f, 0}, {0.5f, 0}, {0, 320}, {700, 36});
    auto& trackImage = track.AddComponent<engine::Image>();
    trackImage.color = engine::ParseHexColor("#FFFFFF40");
    trackImage.cornerRadius = 18;
    engine::GameObject& fill = Ui("ProgressBar", track.transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto& fillImage = fill.AddComponent<engine::Image>();
    fillImage.color = engine::ParseHexColor("#FFD23F");
    fillImage.cornerRadius = 18;
    fillImage.type = engine::ImageType::Filled;
    fillImage.fillMethod = engine::FillMethod::Horizontal;
    fillImage.SetFillAmount(0);
    splash.ProgressBar = &fillImage;
    return root;
}

}  // namespace

SceneFlowData LoadSceneFlow(const std::filesystem::path& folder) {
    json root = ReadDataObject(folder, kFile);
    SceneFlowData flow;
    if (!root.contains("firstScene")) Fail("firstScene", "missing");
    flow.firstScene = SceneName(root["firstScene"], "firstScene");
    if (!root.contains("levelNameList")) Fail("levelNameList", "missing");
    const json& list = root["levelNameList"];
    if (!list.is_array() || list.empty()) Fail("levelNameList", "must be a list of at least one scene name");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string field = "levelNameList[" + std::to_string(i) + "]";
        std::string name = SceneName(list[i], field);
        // The game scene's start-up hangs on this part of its name.
        if (name.find("GameScene") == std::string::npos)
            Fail(field, "\"" + name + "\" must contain GameScene");
        flow.levelNameList.push_back(std::move(name));
    }
    if (root.contains("loadingSceneName"))
        flow.loadingSceneName = SceneName(root["loadingSceneName"], "loadingSceneName");
    std::set<std::string> taken{flow.firstScene};
    if (!flow.loadingSceneName.empty() && !taken.insert(flow.loadingSceneName).second)
        Fail("loadingSceneName", "must differ from firstScene");
    for (std::size_t i = 0; i < flow.levelNameList.size(); ++i)
        if (flow.levelNameList[i] == flow.firstScene || flow.levelNameList[i] == flow.loadingSceneName)
            Fail("levelNameList[" + std::to_string(i) + "]",
                 "must differ from firstScene and loadingSceneName");
    return flow;
}

void BuildFirstScene(engine::Scene&, const SceneFlowData& flow, const AdSettings& ads,
                     const ServiceSettings& services) {
    engine::GameObject& cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject.tag = "MainCamera";
    auto& camera = cameraObject.AddComponent<engine::Camera>();

    auto& game =
        engine::GameObject::Create("GameManager").AddComponent<Orvix::SceneManagement::GameManager>();
    game.LevelNameList = flow.levelNameList;
    game.LoadingSceneName = flow.loadingSceneName;
    // Before the analytics manager, whose start moves on to the game scene: the ad manager's start resets the
    // per-run offer keys that the game scene's rail manager reads.
    auto& adManager = engine::GameObject::Create("ADManager").AddComponent<ADManager>();
    adManager.configUrl = ads.configUrl;
    adManager.SDKKey = ads.SDKKey;
    adManager.VideoADUnit = ads.VideoADUnit;
    adManager.BannerADUnit = ads.BannerADUnit;
    adManager.InterstitialADUnit = ads.InterstitialADUnit;
    adManager.ShowDebugTool = ads.ShowDebugTool;
    adManager.DebugOutput = ads.DebugOutput;
    adManager.adPlatform = ads.adPlatform;
    engine::GameObject::Create("RWManager").AddComponent<RWManager>();
    // Survives scene loads with the analytics manager, so play time counts across levels.
    engine::GameObject& analytics = engine::GameObject::Create("AnalyticsManager");
    analytics.AddComponent<Orvix::Analytics::AnalyticsManager>();
    analytics.AddComponent<Orvix::Analytics::GamePlayTimeStat>();
    // Also living across loads, so every return from the background is heard, whichever level runs.
    analytics.AddComponent<Orvix::Analytics::AttributionLink>().SdkKey = services.attributionSdkKey;
    analytics.AddComponent<Orvix::Analytics::SocialSdkController>();
    // Survives into every level: without it the haptic lock taken by the first tap would never lift.
    engine::GameObject::Create("HapticManager").AddComponent<Orvix::Haptic::HapticManager>();
    BuildSplash("SplashLoadingScreen", camera);
    Orvix::DebugSystems::DebugOptions::Register(flow.firstScene);
    engine::DebugConsole::EnsureOverlay();
}

void RegisterScenes(engine::World& world, const GameData& data, const SceneFlowData& flow) {
    RegisterGameTextures();
    SoundClips::Prepare();
    auto shared = std::make_shared<const GameData>(data);
    auto flowCopy = std::make_shared<const SceneFlowData>(flow);
    world.RegisterScene(flow.firstScene, [flowCopy, shared](engine::Scene& scene) {
        BuildFirstScene(scene, *flowCopy, shared->ads, shared->services);
    });
    if (!flow.loadingSceneName.empty())
        world.RegisterScene(flow.loadingSceneName, [](engine::Scene&) {
            BuildSplash("LoadingScreen",
                        engine::GameObject::Create("Main Camera").AddComponent<engine::Camera>());
        });
    for (const std::string& name : flow.levelNameList)
        if (!world.HasScene(name))
            world.RegisterScene(name, [shared](engine::Scene& scene) { BuildGameScene(scene, *shared); });
}
