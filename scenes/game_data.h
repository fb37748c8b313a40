// The designer-edited game data (carts, rails, prices, boosts) and its validating loader.
#pragma once

#include "ads/ad_settings.h"
#include "analytics/service_settings.h"
#include "economy/offline_earnings.h"
#include "economy/price_curves.h"
#include "feedback/flying_coins.h"
#include "platform/color.h"
#include "scenes/data_files.h"
#include "scenes/game_screen.h"
#include "scenes/scenery_theme.h"
#include "train/rail.h"
#include "train/rocket_speed.h"
#include "train/specail_flag_type.h"

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

// Bad data: the message names the file and the field, e.g. "carts.json: carts[3].money: ...".
class GameDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr int kMaxDataDepth = 64;

// One data file of `folder` parsed; throws GameDataError when it is unreadable, not JSON or not an object.
nlohmann::json ReadDataObject(const DataFiles& files, const std::string& file);

struct CartData {
    int level = 0;
    int money = 0;
    float followDistance = 0;
    float rocketScale = 1;
    float pathOffSet = 0;
    float endPathOffSet = 0;
    double distanceTravelled = 0;
    engine::Color color{1};
    int passengers = 1;
};

enum class FlagKind { Gate, Special, Rewarded };

struct FlagData {
    FlagKind kind = FlagKind::Gate;
    double distance = 0;  // along the rail's path
    SpecailFlagType gateType = SpecailFlagType::Dragon;
    std::string specialId;  // special gates: unique across every rail
    int rewardedId = 0;     // rewarded flags: unique across every rail
    float side = 0;         // rewarded flags stand beside the track
};

struct ConfettiData {
    glm::vec3 position{0};
    engine::Color color{1};
};

struct RailData {
    std::string file;
    std::string name;
    std::vector<glm::vec3> points;
    double pathLength = 0;
    RailProperties properties;
    double distanceTravelled = 0;
    glm::vec3 cameraPosition{0};
    glm::vec3 cameraLookAt{0};
    engine::Color trackColor{0.5f, 0.45f, 0.4f, 1};
    std::vector<ConfettiData> confetti;
    std::vector<FlagData> flags;
    SceneryTheme scenery;  // scenery.json: the theme the rail names, or the next in turn
};

struct GameData {
    std::filesystem::path folder;
    std::vector<CartData> carts;  // index = level
    std::vector<RailData> rails;  // in the order the player reaches them
    float camSpeed = 1;
    Orvix::Economy::CartPrice cartPrice;
    Orvix::Economy::MergePrice mergePrice;
    Orvix::Economy::IncomePrice incomePrice;
    Orvix::Economy::SizeUpPrice sizeUpPrice;
    RocketSpeed rocketSpeed;
    GameScreenLayout screen;          // ui/game_screen.json
    AdSettings ads;                   // ads.json
    OfflineEarningsSettings offline;  // economy.json "offlineEarnings"; defaults when absent
    FlyingCoinsSettings flyingCoins;  // economy.json "flyingCoins"; defaults when absent
    ServiceSettings services;         // services.json
};

inline constexpr int kCartTemplateCount = 7;
inline constexpr int kMinRailCount = 6;

// Reads carts.json, rails.json (and the rail files it lists), scenery.json, economy.json, boosts.json,
// ads.json, services.json and ui/game_screen.json from `files`.
// Throws GameDataError on any missing, mistyped or out-of-range value.
GameData LoadGameData(const DataFiles& files);
