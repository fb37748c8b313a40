// Loading and validating the game data; every complaint names its file and field.
#include "scenes/game_data.h"

#include "platform/spline_path.h"
#include "scenes/ad_data.h"
#include "scenes/service_data.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iomanip>
#include <limits>
#include <set>
#include <sstream>

using nlohmann::json;

namespace {

// Reads the game's JSON files into one GameData and stops with a GameDataError at the first value
// that breaks a rule. Text comes from memory or disk and is parsed into a tree; a Reader then
// hands out checked values and builds the field path for its messages. LoadGameData drives this in
// an order that matters: carts and themes come before the rails, which are checked against them,
// and the rails before the size-up prices, which must cover them. The ids of special gates and
// rewarded flags are collected across all rails of a load.
std::string ReadDataText(const DataFiles& files, const std::string& file) {
    // A text given in memory wins over the disk by its exact name, even when it is empty: that
    // then fails as invalid JSON instead of falling back to the folder.
    if (auto given = files.texts.find(file); given != files.texts.end()) return given->second;
    const std::filesystem::path full = files.folder / file;
    std::ifstream in(full, std::ios::binary);
    if (!in) throw GameDataError(file + ": cannot be read (" + full.string() + ")");
    std::stringstream text;
    // An empty file inserts no characters and sets the fail bit of the string stream; str() still
    // gives an empty text, which ReadDataObject then reports as invalid JSON.
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// Shared with the loaders in other files, hence outside the unnamed namespace. The caller gets a
// tree of its own whose top level is an object, or a GameDataError that starts with the file name.
json ReadDataObject(const DataFiles& files, const std::string& file) {
    const std::string text = ReadDataText(files, file);
    json root;
    // Deeper than any data of the game: a nesting of thousands would only exhaust memory or the stack.
    auto shallow = [&](int depth, json::parse_event_t, json&) {
        if (depth > kMaxDataDepth)
            throw GameDataError(file + ": nested deeper than " + std::to_string(kMaxDataDepth) + " levels");
        return true;
    };
    try {
        root = json::parse(text, shallow);
    } catch (const json::exception& e) {
        // Also a number too large for a double (1e400), which the parser reports as out of range.
        throw GameDataError(file + ": not valid JSON: " + e.what());
    }
    // Valid JSON such as [] or 5 gets this far. On a non-object, find just reports the key as
    // absent, so a loader with optional keys, such as LoadAdSettings, would quietly return its
    // defaults without this check.
    if (!root.is_object()) throw GameDataError(file + ": the top level must be an object");
    return root;
}

namespace {

// Reads one file and reports problems as "file: field: what".
class Reader {
public:
    // _file is declared before _root and so is set first; _root is loaded by that name because the
    // parameter has already been moved from. Swapping the two members would read _file before it
    // exists.
    Reader(const DataFiles& files, std::string file)
        : _file(std::move(file)), _root(ReadDataObject(files, _file)) {}

    const json& root() const { return _root; }
    const std::string& file() const { return _file; }

    [[noreturn]] void Fail(const std::string& field, const std::string& what) const {
        throw GameDataError(_file + ": " + field + ": " + what);
    }

    // The keyed getters start here. field is the path of object, not of the key: an entry that is
    // no object fails as "carts[2]: must be an object", a lacking key as "carts[2].level:
    // missing". The result refers into the tree passed in, usually _root, so it must not outlive
    // the Reader.
    const json& Member(const json& object, const std::string& key, const std::string& field) const {
        if (!object.is_object()) Fail(field, "must be an object");
        auto it = object.find(key);
        if (it == object.end()) Fail(Join(field, key), "missing");
        return *it;
    }
    // Guards optional keys. A key holding null still counts as present, so the getter that follows
    // rejects it rather than keeping the default.
    bool Has(const json& object, const std::string& key) const {
        return object.is_object() && object.contains(key);
    }
    bool Bool(const json& object, const std::string& key, const std::string& field) const {
        const json& v = Member(object, key, field);
        if (!v.is_boolean()) Fail(Join(field, key), "must be true or false");
        return v.get<bool>();
    }

    const json& Object(const json& object, const std::string& key, const std::string& field) const {
        const json& v = Member(object, key, field);
        if (!v.is_object()) Fail(Join(field, key), "must be an object");
        return v;
    }
    const json& Array(const json& object, const std::string& key, const std::string& field) const {
        const json& v = Member(object, key, field);
        if (!v.is_array()) Fail(Join(field, key), "must be a list");
        return v;
    }

    // The range is tested in long long before narrowing, so limits that fit an int, such as
    // kIntMax, keep the cast exact. A number written with a decimal point, even 3.0, counts as
    // floating point and is refused.
    int Int(const json& object, const std::string& key, const std::string& field, long long min,
            long long max) const {
        const json& v = Member(object, key, field);
        const std::string name = Join(field, key);
        if (!v.is_number_integer()) Fail(name, "must be a whole number");
        const long long n = v.get<long long>();
        if (n < min || n > max) Fail(name, Range(static_cast<double>(n), min, max));
        return static_cast<int>(n);
    }

    // Takes the value itself and its full name, for list entries that have no key; the keyed
    // overload finds the value and comes here. Whole numbers pass too.
    double Number(const json& v, const std::string& name, double min, double max) const {
        if (!v.is_number()) Fail(name, "must be a number");
        const double d = v.get<double>();
        if (!std::isfinite(d) || d < min || d > max) Fail(name, Range(d, min, max));
        return d;
    }
    double Number(const json& object, const std::string& key, const std::string& field, double min,
                  double max) const {
        return Number(Member(object, key, field), Join(field, key), min, max);
    }
    float Float(const json& object, const std::string& key, const std::string& field, double min,
                double max) const {
        return static_cast<float>(Number(object, key, field, min, max));
    }

    std::string String(const json& object, const std::string& key, const std::string& field) const {
        const json& v = Member(object, key, field);
        if (!v.is_string() || v.get<std::string>().empty())
            Fail(Join(field, key), "must be a non-empty text");
        return v.get<std::string>();
    }

    glm::vec3 Vec3(const json& v, const std::string& name) const {
        if (!v.is_array() || v.size() != 3) Fail(name, "must be a list of three numbers [x, y, z]");
        constexpr double big = 1e6;
        return glm::vec3(Number(v[0], name + "[0]", -big, big), Number(v[1], name + "[1]", -big, big),
                         Number(v[2], name + "[2]", -big, big));
    }
    glm::vec3 Vec3(const json& object, const std::string& key, const std::string& field) const {
        return Vec3(Member(object, key, field), Join(field, key));
    }

    engine::Color Colour(const json& object, const std::string& key, const std::string& field) const {
        const std::string name = Join(field, key);
        const json& v = Member(object, key, field);
        if (!v.is_string()) Fail(name, "must be a colour text \"#RRGGBB\" or \"#RRGGBBAA\"");
        const std::string text = v.get<std::string>();
        // Length 7 is #RRGGBB, and 9 adds two digits of alpha. The search starts at 1 to skip the
        // '#'; finding nothing means the rest is all hex digits, while "#12G456" stops at the G.
        // ParseHexColor is thus handed well-formed text only.
        const bool shaped = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                            text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!shaped) Fail(name, "\"" + text + "\" is not a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        return engine::ParseHexColor(text.c_str());
    }

    // An empty field stands for the top level: "" and "carts" give "carts", while "carts[0]" and
    // "level" give "carts[0].level".
    static std::string Join(const std::string& field, const std::string& key) {
        return field.empty() ? key : field + "." + key;
    }
    static std::string Index(const std::string& field, std::size_t i) {
        return field + "[" + std::to_string(i) + "]";
    }

private:
    static std::string Range(double value, double min, double max) {
        std::ostringstream out;
        // Enough digits that an int limit reads as the designer would type it, not as 2.14748e+09.
        out << std::setprecision(12) << value << " is outside " << min << " .. " << max;
        return out.str();
    }

    std::string _file;
    json _root;
};

constexpr double kBig = 1e6;
constexpr long long kIntMax = std::numeric_limits<int>::max();

std::vector<CartData> LoadCarts(const DataFiles& files) {
    Reader r(files, "carts.json");
    const json& list = r.Array(r.root(), "carts", "");
    if (list.size() != kCartTemplateCount)
        r.Fail("carts", "must hold exactly " + std::to_string(kCartTemplateCount) +
                            " templates (levels 0 to 6), has " + std::to_string(list.size()));
    std::vector<CartData> carts;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string f = Reader::Index("carts", i);
        const json& c = list[i];
        CartData cart;
        cart.level = r.Int(c, "level", f, 0, kCartTemplateCount - 1);
        // Makes index and level the same thing, so carts.back() further down is the next lower
        // level, the one the money rule compares with.
        if (cart.level != static_cast<int>(i))
            r.Fail(Reader::Join(f, "level"), "must equal its place in the list (" + std::to_string(i) + ")");
        // The int limit and the tripling rule below work together: six steps of three multiply by
        // 729, so with levels 0 to 6 the first cart can hold at most 2945793. The tripling is done
        // in long long, as three times 1000000000 no longer fits an int.
        cart.money = r.Int(c, "money", f, 1, kIntMax);
        cart.followDistance = r.Float(c, "followDistance", f, 0.05, 50);
        cart.rocketScale = r.Float(c, "rocketScale", f, 0.01, 100);
        cart.pathOffSet = r.Float(c, "pathOffSet", f, -kBig, kBig);
        cart.endPathOffSet = r.Float(c, "endPathOffSet", f, -kBig, kBig);
        cart.distanceTravelled = r.Number(c, "distanceTravelled", f, -kBig, kBig);
        cart.color = r.Colour(c, "color", f);
        cart.passengers = r.Int(c, "passengers", f, 0, 8);
        // Merging three carts must always pay more than the three earned.
        if (i > 0 && static_cast<long long>(cart.money) < 3LL * carts.back().money)
            r.Fail(Reader::Join(f, "money"), std::to_string(cart.money) + " is less than three times level " +
                                                 std::to_string(i - 1) + "'s " +
                                                 std::to_string(carts.back().money));
        carts.push_back(cart);
    }
    return carts;
}

// Returns at least one theme, which LoadRail needs because it picks by place % themes.size(); with
// none that would divide by zero. Unique names let a rail's scenery key match one theme only.
std::vector<SceneryTheme> LoadSceneryThemes(const DataFiles& files) {
    Reader r(files, "scenery.json");
    const json& list = r.Array(r.root(), "themes", "");
    if (list.empty()) r.Fail("themes", "needs at least one theme");
    std::vector<SceneryTheme> themes;
    std::set<std::string> names;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string f = Reader::Index("themes", i);
        const json& t = list[i];
        SceneryTheme theme;
        theme.name = r.String(t, "name", f);
        if (!names.insert(theme.name).second)
            r.Fail(Reader::Join(f, "name"), "\"" + theme.name + "\" is already the name of another theme");
        // More than this would not find room around a loop anyway, and each prop costs draws.
        constexpr long long most = 60;
        theme.trees = r.Int(t, "trees", f, 0, most);
        theme.conifers = r.Int(t, "conifers", f, 0, most);
        theme.bushes = r.Int(t, "bushes", f, 0, most);
        theme.rocks = r.Int(t, "rocks", f, 0, most);
        theme.crownA = r.Colour(t, "crownA", f);
        theme.crownB = r.Colour(t, "crownB", f);
        theme.rock = r.Colour(t, "rock", f);
        theme.stationWall = r.Colour(t, "stationWall", f);
        theme.stationRoof = r.Colour(t, "stationRoof", f);
        theme.spread = r.Float(t, "spread", f, 0, 50);
        themes.push_back(std::move(theme));
    }
    return themes;
}

// place is the rail's index in rails.json and picks the default theme: with 3 themes, index 4 gets
// theme 1, as 4 % 3 is 1. specialIds and rewardedIds grow here and must be the same sets for every
// rail of a load, or ids repeated between rails would go unnoticed.
RailData LoadRail(const DataFiles& files, const std::string& file, std::set<std::string>& specialIds,
                  std::set<int>& rewardedIds, const std::vector<SceneryTheme>& themes, std::size_t place) {
    Reader r(files, file);
    const json& root = r.root();
    RailData rail;
    rail.file = file;
    rail.name = r.String(root, "name", "");

    const json& points = r.Array(root, "points", "");
    if (points.size() < 3) r.Fail("points", "a closed path needs at least 3 control points");
    for (std::size_t i = 0; i < points.size(); ++i)
        rail.points.push_back(r.Vec3(points[i], Reader::Index("points", i)));
    // Built only to test the points and measure the loop; the rail keeps the points and the
    // length, not the path. The point count is tested again on what the path holds, not on what
    // the file lists.
    engine::SplinePath path;
    if (!path.SetControlPoints(rail.points) || !path.IsValid() || path.controlPoints().size() < 3)
        r.Fail("points", "do not make a closed path (repeated or too few distinct points)");
    // This is the upper limit for distanceTravelled and for each flag's distance, so it has to be
    // known before either is read. LoadGameData also compares it from rail to rail.
    rail.pathLength = path.lengthAsDouble();

    const json& p = r.Object(root, "properties", "");
    rail.properties.maxCartCount = r.Int(p, "maxCartCount", "properties", 1, 10000);
    rail.properties.minSpeed = r.Float(p, "minSpeed", "properties", 0.01, 1000);
    rail.properties.maxSpeed = r.Float(p, "maxSpeed", "properties", 0.01, 1000);
    if (rail.properties.maxSpeed < rail.properties.minSpeed)
        r.Fail("properties.maxSpeed", "must not be below properties.minSpeed");
    rail.properties.minParticleScale = r.Float(p, "minParticleScale", "properties", 0, 100);
    rail.properties.maxParticleScale = r.Float(p, "maxParticleScale", "properties", 0, 100);

    rail.distanceTravelled = r.Number(root, "distanceTravelled", "", 0, rail.pathLength);
    const json& cam = r.Object(root, "camera", "");
    rail.cameraPosition = r.Vec3(cam, "position", "camera");
    rail.cameraLookAt = r.Vec3(cam, "lookAt", "camera");
    // Two points less than 0.001 apart give no usable direction to look in. Testing the length
    // rather than equality also catches tiny differences.
    if (glm::length(rail.cameraPosition - rail.cameraLookAt) < 1e-3f)
        r.Fail("camera.lookAt", "must differ from camera.position");
    if (r.Has(root, "trackColor")) rail.trackColor = r.Colour(root, "trackColor", "");
    // A rail may name its scenery; otherwise the themes take turns in rail order.
    rail.scenery = themes[place % themes.size()];
    // A name that matches no theme is an error, not a return to the turn-taking.
    if (r.Has(root, "scenery")) {
        const std::string name = r.String(root, "scenery", "");
        auto it =
            std::find_if(themes.begin(), themes.end(), [&](const SceneryTheme& t) { return t.name == name; });
        if (it == themes.end()) r.Fail("scenery", "\"" + name + "\" is not a theme of scenery.json");
        rail.scenery = *it;
    }

    // The list must be there but may be empty, unlike points and flags.
    const json& confetti = r.Array(root, "confetti", "");
    for (std::size_t i = 0; i < confetti.size(); ++i) {
        const std::string f = Reader::Index("confetti", i);
        rail.confetti.push_back({r.Vec3(confetti[i], "position", f), r.Colour(confetti[i], "color", f)});
    }

    const json& flags = r.Array(root, "flags", "");
    // Counts flags of type "gate" alone; a special gate does not help to reach the two needed.
    int gates = 0;
    for (std::size_t i = 0; i < flags.size(); ++i) {
        const std::string f = Reader::Index("flags", i);
        const json& j = flags[i];
        FlagData flag;
        const std::string type = r.String(j, "type", f);
        flag.distance = r.Number(j, "distance", f, 0, rail.pathLength);
        if (type == "gate") {
            flag.kind = FlagKind::Gate;
            ++gates;
        } else if (type == "special") {
            flag.kind = FlagKind::Special;
            const std::string gate = r.String(j, "gate", f);
            auto parsed = SpecailFlagTypeFromName(gate);
            if (!parsed)
                r.Fail(Reader::Join(f, "gate"), "\"" + gate + "\" is neither \"Shark\" nor \"Dragon\"");
            flag.gateType = *parsed;
            flag.specialId = r.String(j, "id", f);
            if (!specialIds.insert(flag.specialId).second)
                r.Fail(Reader::Join(f, "id"),
                       "\"" + flag.specialId + "\" is already used by another special gate");
        } else if (type == "rewarded") {
            flag.kind = FlagKind::Rewarded;
            flag.rewardedId = r.Int(j, "id", f, 0, kIntMax);
            if (!rewardedIds.insert(flag.rewardedId).second)
                r.Fail(Reader::Join(f, "id"),
                       std::to_string(flag.rewardedId) + " is already used by another rewarded flag");
            flag.side = r.Float(j, "side", f, -100, 100);
        } else {
            r.Fail(Reader::Join(f, "type"),
                   "\"" + type + "\" is not one of \"gate\", \"special\", \"rewarded\"");
        }
        rail.flags.push_back(flag);
    }
    if (gates < 2)
        r.Fail("flags", "a rail needs at least two gates (type \"gate\"), has " + std::to_string(gates));
    return rail;
}

}  // namespace

// Fills a local GameData and returns it only when every file has passed, so a failure leaves no
// half-filled data behind. Steps use what earlier ones stored: the train check needs the carts,
// and the size-up prices need the number of rails.
GameData LoadGameData(const DataFiles& files) {
    GameData data;
    data.folder = files.folder;
    data.carts = LoadCarts(files);

    Reader list(files, "rails.json");
    data.camSpeed = list.Float(list.root(), "camSpeed", "", 0.01, 60);
    const json& railFiles = list.Array(list.root(), "rails", "");
    if (railFiles.size() < kMinRailCount)
        list.Fail("rails", "needs at least " + std::to_string(kMinRailCount) + " rails, has " +
                               std::to_string(railFiles.size()));
    const std::vector<SceneryTheme> themes = LoadSceneryThemes(files);
    std::set<std::string> specialIds;
    std::set<int> rewardedIds;
    float longestTrain = 0;
    // Despite its name this is the length allowed per cart: twice the largest followDistance of
    // the templates. If that is 1.5, the result is 3, so a rail with maxCartCount 20 needs a path
    // longer than 60; exactly 60 is refused.
    for (const CartData& c : data.carts) longestTrain = std::max(longestTrain, 2 * c.followDistance);
    for (std::size_t i = 0; i < railFiles.size(); ++i) {
        const std::string f = Reader::Index("rails", i);
        if (!railFiles[i].is_string() || railFiles[i].get<std::string>().empty())
            list.Fail(f, "must be a rail file name");
        RailData rail = LoadRail(files, railFiles[i].get<std::string>(), specialIds, rewardedIds, themes, i);
        // The first rail has nothing to compare with. From the second on, both length and
        // maxCartCount must grow strictly, so naming one file twice fails here at the latest.
        if (!data.rails.empty()) {
            const RailData& prev = data.rails.back();
            if (rail.pathLength <= prev.pathLength)
                list.Fail(f, rail.file + " (length " + std::to_string(rail.pathLength) +
                                 ") must be longer than the rail before it (" +
                                 std::to_string(prev.pathLength) + ")");
            if (rail.properties.maxCartCount <= prev.properties.maxCartCount)
                list.Fail(f, rail.file + ": properties.maxCartCount must grow from rail to rail");
        }
        // A full train of the largest carts must fit on the loop without its tail reaching its head.
        if (rail.properties.maxCartCount * longestTrain >= rail.pathLength)
            list.Fail(f, rail.file + ": properties.maxCartCount " +
                             std::to_string(rail.properties.maxCartCount) +
                             " carts do not fit on a path of length " + std::to_string(rail.pathLength));
        data.rails.push_back(std::move(rail));
    }

    Reader economy(files, "economy.json");
    // Fills one price curve from the object under key, which doubles as the field path in
    // messages, for example "mergePrice.firstPrice". All four numbers are required, and zero is
    // allowed.
    auto curve = [&](const std::string& key, Orvix::Economy::QuadraticPrice& out) {
        const json& c = economy.Object(economy.root(), key, "");
        out.startPrice = economy.Int(c, "startPrice", key, 0, kIntMax);
        out.firstPrice = economy.Int(c, "firstPrice", key, 0, kIntMax);
        out.firstIncrease = economy.Int(c, "firstIncrease", key, 0, kIntMax);
        out.AmountOfIncrease = economy.Int(c, "AmountOfIncrease", key, 0, kIntMax);
    };
    curve("cartPrice", data.cartPrice);
    curve("mergePrice", data.mergePrice);
    curve("incomePrice", data.incomePrice);
    const json& sizeUp = economy.Object(economy.root(), "sizeUpPrice", "");
    const json& prices = economy.Array(sizeUp, "prices", "sizeUpPrice");
    // More prices than rails are accepted, and the loop below checks the spare ones as well. The
    // count comes from data.rails, so the rails must be loaded by now.
    if (prices.size() < data.rails.size())
        economy.Fail("sizeUpPrice.prices", "needs one price per rail (" + std::to_string(data.rails.size()) +
                                               "), has " + std::to_string(prices.size()));
    for (std::size_t i = 0; i < prices.size(); ++i) {
        const std::string f = Reader::Index("sizeUpPrice.prices", i);
        // List entries have no key for Int to look up, so its tests are written out here.
        if (!prices[i].is_number_integer()) economy.Fail(f, "must be a whole number");
        const long long v = prices[i].get<long long>();
        if (v < 0 || v > kIntMax) economy.Fail(f, "must be 0 .. 2147483647");
        data.sizeUpPrice.prices.push_back(static_cast<int>(v));
    }

    // The whole block may be left out, and then the defaults in GameData stay. Once present it
    // must be complete, even with enabled set to false.
    if (economy.Has(economy.root(), "offlineEarnings")) {
        const std::string f = "offlineEarnings";
        const json& o = economy.Object(economy.root(), f, "");
        data.offline.enabled = economy.Bool(o, "enabled", f);
        data.offline.rate = economy.Float(o, "rate", f, 0, 100);
        data.offline.capSeconds = economy.Int(o, "capSeconds", f, 0, 30 * 86400);
        data.offline.minAwaySeconds = economy.Int(o, "minAwaySeconds", f, 0, 86400);
    }

    if (economy.Has(economy.root(), "flyingCoins")) {
        const std::string f = "flyingCoins";
        const json& o = economy.Object(economy.root(), f, "");
        data.flyingCoins.enabled = economy.Bool(o, "enabled", f);
        data.flyingCoins.shareOfBalance = economy.Float(o, "shareOfBalance", f, 0, 1);
        data.flyingCoins.timesUsualEarning = economy.Float(o, "timesUsualEarning", f, 0, 1000);
        data.flyingCoins.coins = economy.Int(o, "coins", f, 0, 10);
        data.flyingCoins.cooldownSeconds = economy.Float(o, "cooldownSeconds", f, 0, 3600);
        data.flyingCoins.flightSeconds = economy.Float(o, "flightSeconds", f, 0.05f, 10);
    }

    Reader boosts(files, "boosts.json");
    const json& rs = boosts.Object(boosts.root(), "rocketSpeed", "");
    data.rocketSpeed.MinRocketWorkTime = boosts.Float(rs, "MinRocketWorkTime", "rocketSpeed", 0, 3600);
    data.rocketSpeed.MaxRocketWorkTime = boosts.Float(rs, "MaxRocketWorkTime", "rocketSpeed", 0, 3600);
    // Each time is checked on its own first; only the pair shows whether the range is the wrong
    // way round. Equal times pass.
    if (data.rocketSpeed.MaxRocketWorkTime < data.rocketSpeed.MinRocketWorkTime)
        boosts.Fail("rocketSpeed.MaxRocketWorkTime", "must not be below rocketSpeed.MinRocketWorkTime");
    data.rocketSpeed.RocketWorkTimeIncrease =
        boosts.Float(rs, "RocketWorkTimeIncrease", "rocketSpeed", 0, 3600);
    data.rocketSpeed.RocketPromptDelayTime =
        boosts.Float(rs, "RocketPromptDelayTime", "rocketSpeed", 0, 86400);
    // Written as a fraction despite its name: the limit of 1 refuses 25 where 0.25 is meant.
    data.rocketSpeed.RocketSpeedPercent = boosts.Float(rs, "RocketSpeedPercent", "rocketSpeed", 0, 1);
    data.screen = LoadGameScreenLayout(files);
    data.ads = LoadAdSettings(files);
    data.services = LoadServiceSettings(files);
    return data;
}
