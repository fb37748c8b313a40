// The shipped game data loads and keeps its design rules; broken data is refused naming file and field.
#include "scenes/game_data.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;
using nlohmann::json;

// Checks the balance of the shipped numbers, so an edit to the data files alone can make it fail.
TEST(GameData, ShippedDataKeepsTheDesignRules) {
    const GameData data = LoadGameData(LOOPLINE_TEST_ASSETS);
    ASSERT_EQ(data.carts.size(), 7u);
    // Starts at 1 because each cart is compared with the one before it. Level must equal the
    // position in the list, and money must at least triple: after a cart worth 100, the next needs
    // 300 or more.
    for (std::size_t i = 1; i < data.carts.size(); ++i) {
        EXPECT_EQ(data.carts[i].level, static_cast<int>(i));
        EXPECT_GE(data.carts[i].money, 3 * data.carts[i - 1].money);
    }
    ASSERT_GE(data.rails.size(), 6u);
    // Counted over all rails together, so a single rail may have no special gate, whereas ordinary
    // gates are counted afresh for each rail.
    int specials = 0;
    for (std::size_t i = 0; i < data.rails.size(); ++i) {
        const RailData& rail = data.rails[i];
        int gates = 0;
        for (const FlagData& f : rail.flags) {
            // A comparison adds 0 or 1, so each flag raises at most one of the two counters.
            gates += f.kind == FlagKind::Gate;
            specials += f.kind == FlagKind::Special;
        }
        EXPECT_GE(gates, 2) << rail.file;
        // The first rail has no predecessor to compare with, but its gate count has already been
        // checked above.
        if (i == 0) continue;
        EXPECT_GT(rail.pathLength, data.rails[i - 1].pathLength) << rail.file;
        EXPECT_GT(rail.properties.maxCartCount, data.rails[i - 1].properties.maxCartCount) << rail.file;
    }
    EXPECT_GT(specials, 0);
    EXPECT_GE(data.sizeUpPrice.prices.size(), data.rails.size());
}

// Each case breaks one value in a copy of the shipped data; the message must name the file and the field.
struct BrokenData {
    // Becomes both the test's name and part of its folder's name, so it must be unique and made of
    // characters GoogleTest accepts in test names.
    const char* name;
    const char* file;
    // Receives the whole parsed file and edits it in place; the result is written back over the
    // copy.
    std::function<void(json&)> breakIt;
    const char* expected;  // a piece of the message
};

class BrokenGameData : public ::testing::TestWithParam<BrokenData> {
protected:
    void SetUp() override {
        // The process id and case name keep cases apart when several test processes run at once.
        folder = fs::temp_directory_path() /
                 ("loopline_data_" + std::to_string(::getpid()) + "_" + GetParam().name);
        // Clears what an interrupted run may have left under the same name, because the copy below
        // fails on existing files.
        fs::remove_all(folder);
        fs::copy(LOOPLINE_TEST_ASSETS, folder, fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
};

// Reads one file from the copy, damages it, writes it back and loads the entire folder, so the
// rest of the data is still the shipped set.
TEST_P(BrokenGameData, IsRefusedNamingFileAndField) {
    const BrokenData& c = GetParam();
    const fs::path file = folder / c.file;
    json j;
    {
        // The block closes the input before the same file is opened for writing.
        std::ifstream in(file);
        in >> j;
    }
    c.breakIt(j);
    {
        // Closed at the end of its block, so the loader sees the complete text and not a partly
        // flushed file.
        std::ofstream out(file, std::ios::trunc);
        out << j.dump(1);
    }
    try {
        LoadGameData(folder);
        // FAIL records the failure and returns from the test, so the handler below does not
        // swallow it.
        FAIL() << "accepted broken data";
    } catch (const GameDataError& e) {
        // Searched for anywhere in the message, because some cases expect a piece from its middle,
        // such as "must be longer than the rail before it".
        EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
}

// Cases depend on the shipped data having the entries they index: carts[3], rails[5] or themes[2]
// must exist. An edit should violate the intended rule alone, or an earlier check may answer with
// another message. PriceBeyondInt uses 3000000000, which is valid JSON but larger than the int
// limit of 2147483647.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenGameData,
    ::testing::Values(
        BrokenData{"MissingMoney", "carts.json", [](json& j) { j["carts"][3].erase("money"); },
                   "carts.json: carts[3].money: missing"},
        BrokenData{"MistypedMoney", "carts.json", [](json& j) { j["carts"][2]["money"] = "lots"; },
                   "carts.json: carts[2].money: must be a whole number"},
        BrokenData{"MergeDoesNotPay", "carts.json", [](json& j) { j["carts"][4]["money"] = 400; },
                   "carts.json: carts[4].money: 400 is less than three times"},
        BrokenData{"SixTemplates", "carts.json", [](json& j) { j["carts"].erase(6); },
                   "carts.json: carts: must hold exactly 7"},
        BrokenData{"ZeroFollowDistance", "carts.json", [](json& j) { j["carts"][0]["followDistance"] = 0; },
                   "carts.json: carts[0].followDistance: 0 is outside"},
        BrokenData{"BadColour", "carts.json", [](json& j) { j["carts"][1]["color"] = "teal"; },
                   "carts.json: carts[1].color"},
        BrokenData{"FiveRails", "rails.json", [](json& j) { j["rails"].erase(5); },
                   "rails.json: rails: needs at least 6"},
        BrokenData{"MissingRailFile", "rails.json", [](json& j) { j["rails"][2] = "rails/none.json"; },
                   "rails/none.json: cannot be read"},
        BrokenData{"ShorterRail", "rails.json", [](json& j) { std::swap(j["rails"][1], j["rails"][2]); },
                   "must be longer than the rail before it"},
        BrokenData{"MaxBelowMin", "rails/rail_1.json", [](json& j) { j["properties"]["maxSpeed"] = 1.0; },
                   "rails/rail_1.json: properties.maxSpeed: must not be below"},
        BrokenData{"NoCapacity", "rails/rail_0.json", [](json& j) { j["properties"].erase("maxCartCount"); },
                   "rails/rail_0.json: properties.maxCartCount: missing"},
        BrokenData{"FlagOffThePath", "rails/rail_0.json", [](json& j) { j["flags"][0]["distance"] = 1e5; },
                   "rails/rail_0.json: flags[0].distance"},
        BrokenData{"OneGate", "rails/rail_0.json",
                   [](json& j) {
                       // Rebuilds the list with the first gate and every flag of another type. The
                       // first gate passes because gateKept is still false; later ones are
                       // dropped, leaving one gate where two are required.
                       json kept = json::array();
                       bool gateKept = false;
                       for (auto& f : j["flags"])
                           if (f["type"] != "gate" || !gateKept) {
                               gateKept = gateKept || f["type"] == "gate";
                               kept.push_back(f);
                           }
                       j["flags"] = kept;
                   },
                   "rails/rail_0.json: flags: a rail needs at least two gates"},
        BrokenData{
            "UnknownGateKind", "rails/rail_1.json",
            [](json& j) {
                // The remaining fields are filled in, so the gate's name is what gets refused.
                j["flags"].push_back({{"type", "special"}, {"gate", "Kraken"}, {"id", "k"}, {"distance", 1}});
            },
            "is neither \"Shark\" nor \"Dragon\""},
        BrokenData{"DuplicateSpecialId", "rails/rail_2.json",
                   [](json& j) {
                       // This relies on the shipped data already using the id "shark_1_a";
                       // renaming it there would leave this case without a duplicate.
                       j["flags"].push_back(
                           {{"type", "special"}, {"gate", "Shark"}, {"id", "shark_1_a"}, {"distance", 1}});
                   },
                   "\"shark_1_a\" is already used by another special gate"},
        BrokenData{"TooFewPoints", "rails/rail_0.json",
                   [](json& j) {
                       // Two points make only a line there and back, one short of the three a
                       // closed path needs.
                       j["points"] = json::array({{0, 0, 0}, {1, 0, 0}});
                   },
                   "rails/rail_0.json: points: a closed path needs at least 3"},
        BrokenData{"NotJson", "boosts.json", [](json& j) { j = json::array(); },
                   "boosts.json: the top level must be an object"},
        BrokenData{"PercentAboveOne", "boosts.json",
                   [](json& j) { j["rocketSpeed"]["RocketSpeedPercent"] = 1.5; },
                   "boosts.json: rocketSpeed.RocketSpeedPercent"},
        BrokenData{"PriceBeyondInt", "economy.json",
                   [](json& j) { j["cartPrice"]["startPrice"] = 3000000000LL; },
                   "economy.json: cartPrice.startPrice: 3000000000 is outside 0 .. 2147483647"},
        BrokenData{"MissingSizeUpPrice", "economy.json", [](json& j) { j["sizeUpPrice"]["prices"].erase(0); },
                   "economy.json: sizeUpPrice.prices: needs one price per rail"},
        BrokenData{"NoThemes", "scenery.json", [](json& j) { j["themes"] = json::array(); },
                   "scenery.json: themes: needs at least one theme"},
        BrokenData{"ThemeBadCrown", "scenery.json", [](json& j) { j["themes"][2]["crownA"] = "green"; },
                   "scenery.json: themes[2].crownA: \"green\" is not a colour"},
        BrokenData{"ThemeNegativeTrees", "scenery.json", [](json& j) { j["themes"][1]["trees"] = -3; },
                   "scenery.json: themes[1].trees: -3 is outside"},
        BrokenData{"ThemeTwice", "scenery.json",
                   [](json& j) { j["themes"][1]["name"] = j["themes"][0]["name"]; },
                   "scenery.json: themes[1].name: \"meadow\" is already the name of another theme"},
        BrokenData{"UnknownTheme", "rails/rail_3.json", [](json& j) { j["scenery"] = "moon"; },
                   "rails/rail_3.json: scenery: \"moon\" is not a theme of scenery.json"}),
    [](const ::testing::TestParamInfo<BrokenData>& p) { return std::string(p.param.name); });
