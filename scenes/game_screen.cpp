// Reading, validating and building the game screen's UI layout.
#include "scenes/game_screen.h"

#include "control/ftue_ui.h"
#include "control/path_ftue.h"
#include "control/tutorial.h"
#include "core/in_game_ui.h"
#include "core/qa_money_button.h"
#include "core/qa_panel.h"
#include "core/qa_time_scale_button.h"
#include "core/transform_extensions.h"
#include "core/ui_manager.h"
#include "economy/buy_button.h"
#include "economy/currency_ui.h"
#include "economy/income_button.h"
#include "economy/merge_button.h"
#include "economy/money_icon_group.h"
#include "economy/offline_earnings.h"
#include "economy/rail_progress.h"
#include "economy/size_up_button.h"
#include "economy/upgrade_ui.h"
#include "feedback/option_ctrl.h"
#include "feedback/sound_clips.h"
#include "offers/spinner_btn.h"
#include "platform/audio.h"
#include "platform/localization.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "scenes/game_data.h"
#include "scenes/offer_screen.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <set>

namespace {

using nlohmann::json;
// Serves both as the path handed to ReadDataObject and as the prefix of each message built by
// Fail, so an error names the file that was read.
const std::string kFile = "ui/game_screen.json";

// Being [[noreturn]], this lets a caller use a value straight after its check without an else
// branch. A missing name on the top object reads "ui/game_screen.json: root.name: missing".
[[noreturn]] void Fail(const std::string& field, const std::string& what) {
    throw GameDataError(kFile + ": " + field + ": " + what);
}

// Returns a pointer into the parsed JSON, not a copy, so it holds only while that document lives
// unchanged. A key whose value is null still gives a non-null pointer: it counts as present and
// then fails the caller's type check instead of taking the default.
const json* Optional(const json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// The range is tested on the double, before narrowing, so rounding to float cannot bring a value
// just outside the limits back in.
float Number(const json& v, const std::string& field, double min, double max) {
    if (!v.is_number()) Fail(field, "must be a number");
    const double d = v.get<double>();
    // Both bounds are inclusive. The negated form also refuses NaN, for which either comparison is
    // false; testing d < min || d > max would let it through.
    if (!(d >= min && d <= max))
        Fail(field, "must be within " + std::to_string(min) + " .. " + std::to_string(max));
    return static_cast<float>(d);
}

// Applies one range to both parts and adds the index to the field, so a bad second value is
// reported as, for example, "….pivot[1]".
glm::vec2 Vec2(const json& v, const std::string& field, double min, double max) {
    if (!v.is_array() || v.size() != 2) Fail(field, "must be a list of two numbers [x, y]");
    return {Number(v[0], field + "[0]", min, max), Number(v[1], field + "[1]", min, max)};
}

// Only a real JSON boolean passes; 0, 1 or "true" is an error. The fallback covers an absent key
// alone.
bool Bool(const json& object, const char* key, const std::string& field, bool fallback) {
    const json* v = Optional(object, key);
    if (!v) return fallback;
    if (!v->is_boolean()) Fail(field + "." + key, "must be true or false");
    return v->get<bool>();
}

// An optional text gives "" both when absent and when written as "", so callers cannot tell the
// two apart. A required text is refused in both cases.
std::string Text(const json& object, const char* key, const std::string& field, bool required) {
    const json* v = Optional(object, key);
    if (!v) {
        if (required) Fail(field + "." + key, "missing");
        return {};
    }
    if (!v->is_string() || (required && v->get<std::string>().empty()))
        Fail(field + "." + key, required ? "must be a non-empty text" : "must be a text");
    return v->get<std::string>();
}

// An absent color gives Color(1) rather than an error. A colour that is present must pass the
// shape check below before it reaches the parser.
engine::Color Colour(const json& object, const std::string& field) {
    const json* v = Optional(object, "color");
    if (!v) return engine::Color(1);
    const std::string name = field + ".color";
    if (!v->is_string()) Fail(name, "must be a colour text \"#RRGGBB\" or \"#RRGGBBAA\"");
    const std::string text = v->get<std::string>();
    // Seven characters are '#' plus six digits, nine are '#' plus eight, so the short form "#FFF"
    // (four) is refused. Size is tested before text[0] is read, and the digit search starts at 1
    // to step over the '#'.
    const bool shaped = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                        text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!shaped) Fail(name, "\"" + text + "\" is not a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    return engine::ParseHexColor(text.c_str());
}

// Each part of the rect is optional by itself; a part left out keeps the default that UIRectData
// gives it.
UIRectData Rect(const json& object, const std::string& field) {
    UIRectData r;
    const json* v = Optional(object, "rect");
    if (!v) return r;
    const std::string name = field + ".rect";
    if (!v->is_object()) Fail(name, "must be an object");
    constexpr double big = 1e5;
    if (const json* a = Optional(*v, "anchorMin")) r.anchorMin = Vec2(*a, name + ".anchorMin", 0, 1);
    if (const json* a = Optional(*v, "anchorMax")) r.anchorMax = Vec2(*a, name + ".anchorMax", 0, 1);
    if (const json* a = Optional(*v, "pivot")) r.pivot = Vec2(*a, name + ".pivot", 0, 1);
    if (const json* a = Optional(*v, "anchoredPosition"))
        r.anchoredPosition = Vec2(*a, name + ".anchoredPosition", -big, big);
    if (const json* a = Optional(*v, "sizeDelta")) r.sizeDelta = Vec2(*a, name + ".sizeDelta", -big, big);
    // Tested once both anchors are known, so a file that sets only one is checked against the
    // default of the other. Equal anchors are allowed: min [0.5, 0] with max [0.5, 1] passes,
    // while min [0.6, 0] with the same max fails on x.
    if (r.anchorMin.x > r.anchorMax.x || r.anchorMin.y > r.anchorMax.y)
        Fail(name + ".anchorMin", "must not lie beyond anchorMax");
    return r;
}

// Reads and checks one object and, by recursion, everything below it; the first bad field throws,
// so a caller never gets a half-read tree. `siblings` belongs to one parent's list of children,
// while `components` is a single set shared by the whole tree.
UINodeData Node(const json& v, const std::string& field, std::set<std::string>& siblings,
                std::set<std::string>& components) {
    if (!v.is_object()) Fail(field, "must be an object");
    UINodeData node;
    node.name = Text(v, "name", field, true);
    // From here on messages carry the name as well as the position, as in
    // "root(Screen).children[2](Shop).rect". Only errors found before the name is known fall back
    // on the bare index.
    const std::string here = field + "(" + node.name + ")";
    // Components find their parts by name and scripts address objects by path, so names are unambiguous.
    if (!siblings.insert(node.name).second)
        Fail(here + ".name", "\"" + node.name + "\" is used twice among its siblings");
    node.component = Text(v, "component", here, false);
    if (!node.component.empty()) {
        // This set holds object names, not component names. Two objects may carry the same
        // component under different names, but two objects that both carry one may not share a
        // name, even under different parents.
        if (!components.insert(node.name).second)
            Fail(here + ".name", "\"" + node.name + "\" carries a component and is used twice");
        // Both lists are accepted because BuildNode tries its own table first and hands whatever
        // is not there to AttachOfferPiece. The check stops a mistyped component while loading,
        // before any object is built.
        const auto& known = GameScreenComponents();
        const auto& offers = OfferScreenComponents();
        if (std::find(known.begin(), known.end(), node.component) == known.end() &&
            std::find(offers.begin(), offers.end(), node.component) == offers.end())
            Fail(here + ".component", "\"" + node.component + "\" is not a component of the game screen");
    }
    node.rect = Rect(v, here);
    node.active = Bool(v, "active", here, true);
    node.button = Bool(v, "button", here, false);
    const json* image = Optional(v, "image");
    const json* text = Optional(v, "text");
    // Presence of the key is what counts, so even an image or text set to null takes part in this
    // check.
    if (image && text) Fail(here, "has both an image and a text; an object draws one graphic");
    if (image) {
        const std::string name = here + ".image";
        if (!image->is_object()) Fail(name, "must be an object");
        node.graphic = UIGraphicKind::Image;
        node.color = Colour(*image, name);
        node.sprite = Text(*image, "sprite", name, false);
        if (const json* r = Optional(*image, "cornerRadius"))
            node.cornerRadius = Number(*r, name + ".cornerRadius", 0, 1000);
        node.raycastTarget = Bool(*image, "raycastTarget", name, false);
    } else if (text) {
        const std::string name = here + ".text";
        if (!text->is_object()) Fail(name, "must be an object");
        node.graphic = UIGraphicKind::Text;
        node.color = Colour(*text, name);
        node.key = Text(*text, "key", name, false);
        node.text = Text(*text, "text", name, false);
        if (const json* f = Optional(*text, "fontSize"))
            node.fontSize = Number(*f, name + ".fontSize", 1, 1000);
        // The upper limit is the font size read just above, so the order of these two reads
        // matters. With fontSize 40 a minFontSize of 50 is refused; without a fontSize the default
        // size is the limit.
        if (const json* f = Optional(*text, "minFontSize"))
            node.minFontSize = Number(*f, name + ".minFontSize", 1, node.fontSize);
        node.bold = Bool(*text, "bold", name, false);
        node.outline = Bool(*text, "outline", name, false);
        // An absent, empty or "center" value leaves align at its default; only -1 and 1 are set
        // here, and BuildNode touches the alignment only for a non-zero value.
        const std::string align = Text(*text, "align", name, false);
        if (align == "left")
            node.align = -1;
        else if (align == "right")
            node.align = 1;
        else if (!align.empty() && align != "center")
            Fail(name + ".align", "must be \"left\", \"center\" or \"right\"");
    }
    // BuildNode makes a button clickable by turning on raycastTarget on its image, so a button on
    // a text or on an object without a graphic has nothing to switch on.
    if (node.button && node.graphic != UIGraphicKind::Image)
        Fail(here + ".button", "a button needs an image to take the pointer");
    if (const json* kids = Optional(v, "children")) {
        if (!kids->is_array()) Fail(here + ".children", "must be a list");
        // A fresh set for each parent lets the same plain name, such as "Icon", recur under
        // different parents, while `components` is passed on unchanged to keep its check
        // tree-wide.
        std::set<std::string> names;
        for (std::size_t i = 0; i < kids->size(); ++i)
            node.children.push_back(
                Node((*kids)[i], here + ".children[" + std::to_string(i) + "]", names, components));
    }
    return node;
}

// Gathers component names, inactive objects included, and merges repeats. LoadGameScreenLayout
// uses the result to see that the needed ones occur at least once.
void CollectComponents(const UINodeData& node, std::set<std::string>& out) {
    if (!node.component.empty()) out.insert(node.component);
    for (const UINodeData& child : node.children) CollectComponents(child, out);
}

// -- building ---------------------------------------------------------------------------------------------

using Orvix::Utilities::TransformExtensions::FindDescendant;

// Walks depth first, adding a parent before its children, and keeps searching below a match, so
// nested objects of the same name are found too. The root itself is not tested.
void CollectAll(engine::Transform& root, const std::string& name, std::vector<engine::Transform*>& out) {
    for (int i = 0; i < root.childCount(); ++i) {
        engine::Transform* child = root.GetChild(i);
        if (child->gameObject().name == name) out.push_back(child);
        CollectAll(*child, name, out);
    }
}

std::vector<engine::Transform*> FindAll(engine::Transform& root, const std::string& name) {
    std::vector<engine::Transform*> out;
    CollectAll(root, name, out);
    return out;
}

// A hand's path is the markers beside it: "Press…" points hold the finger down, "Rest…" points lift it.
std::vector<PathFtue::PathPoint> PathPoints(engine::GameObject& hand) {
    std::vector<PathFtue::PathPoint> points;
    // Only markers that exist already are found. BuildNode finishes the children of a parent in
    // list order and attaches the hand's component at the end of the hand's own turn, so in the
    // layout the markers must be listed before the hand.
    engine::Transform* parent = hand.transform().parent();
    if (!parent) return points;
    // The order of the siblings becomes the order of the path, so moving a marker in the layout
    // changes the route.
    for (int i = 0; i < parent->childCount(); ++i) {
        engine::Transform* marker = parent->GetChild(i);
        const std::string& name = marker->gameObject().name;
        const bool press = name.starts_with("Press");
        // Skips everything else under the parent, the hand included unless its own name starts
        // with one of the two words. The match is case-sensitive.
        if (!press && !name.starts_with("Rest")) continue;
        PathFtue::PathPoint point;
        point.shouldFingerPress = press;
        point.target = marker;
        points.push_back(point);
    }
    return points;
}

// Describes an icon without creating one: the function sets up the object it is given. The image
// does not take the pointer, so an icon lying over a button leaves the button clickable.
engine::Template MoneyIconTemplate() {
    return {"MoneyIcon", [](engine::GameObject& icon) {
                auto& rect = icon.AddComponent<engine::RectTransform>();
                rect.sizeDelta = {72, 72};
                auto& image = icon.AddComponent<engine::Image>();
                image.sprite = "coin";
                image.color = engine::ParseHexColor("#FFD23F");
                image.raycastTarget = false;
            }};
}

using Attach = std::function<void(engine::GameObject&)>;

// Maps a component name from the layout to the code that adds and prepares it. Keep the keys in
// step with GameScreenComponents: a name listed there but absent here passes validation and then
// goes to AttachOfferPiece.
const std::map<std::string, Attach>& Attachers() {
    static const std::map<std::string, Attach> table = {
        {"UIManager",
         [](engine::GameObject& o) {
             auto& hub = o.AddComponent<Orvix::UI::UIManager>();
             auto& music = o.AddComponent<engine::AudioSource>();
             music.clip = SoundClips::Get("music");
             music.loop = true;
             music.playOnAwake = false;  // the hub starts it when the sound option allows
             hub.bgmsSource = &music;
         }},
        {"CurrencyUI",
         [](engine::GameObject& o) {
             auto& currency = o.AddComponent<Orvix::UI::Currency::CurrencyUI>();
             currency.moneyIconTemplate = MoneyIconTemplate();
         }},
        {"MoneyIconGroup",
         [](engine::GameObject& o) { o.AddComponent<Orvix::UI::Currency::MoneyIconGroup>(); }},
        {"MoneyIconAnimations",
         [](engine::GameObject& o) { o.AddComponent<Orvix::UI::Currency::MoneyIconAnimations>(); }},
        {"UpgradeUI", [](engine::GameObject& o) { o.AddComponent<UpgradeUI>(); }},
        {"InGameUI", [](engine::GameObject& o) { o.AddComponent<Orvix::UI::InGame::InGameUI>(); }},
        {"SizeUpButton", [](engine::GameObject& o) { o.AddComponent<SizeUpButton>(); }},
        {"BuyButton", [](engine::GameObject& o) { o.AddComponent<BuyButton>(); }},
        {"MergeButton", [](engine::GameObject& o) { o.AddComponent<MergeButton>(); }},
        {"IncomeButton", [](engine::GameObject& o) { o.AddComponent<IncomeButton>(); }},
        {"Tutorial", [](engine::GameObject& o) { o.AddComponent<Tutorial>(); }},
        {"FtueUI", [](engine::GameObject& o) { o.AddComponent<FtueUI>(); }},
        {"QAPanel", [](engine::GameObject& o) { o.AddComponent<QA::QAPanel>(); }},
        {"QAMoneyButton", [](engine::GameObject& o) { o.AddComponent<QA::QAMoneyButton>(); }},
        {"QATimeScaleButton", [](engine::GameObject& o) { o.AddComponent<QA::QATimeScaleButton>(); }},
        {"PathFtue", [](engine::GameObject& o) { o.AddComponent<PathFtue>().points = PathPoints(o); }},
        {"OfflineEarnings", [](engine::GameObject& o) { o.AddComponent<OfflineEarnings>(); }},
        {"RailProgress", [](engine::GameObject& o) { o.AddComponent<RailProgress>(); }},
        {"OptionCtrl",
         [](engine::GameObject& o) {
             auto& options = o.AddComponent<OptionCtrl>();
             // The icons can be looked up at this point because BuildNode has already created the
             // children. An icon the layout lacks leaves its field as it was.
             if (engine::Transform* icon = FindDescendant(o.transform(), "SoundIcon"))
                 options.soundIcon = &icon->gameObject();
             if (engine::Transform* icon = FindDescendant(o.transform(), "VibeIcon"))
                 options.vibeIcon = &icon->gameObject();
             // Shown and hidden by its scale, never switched off: the panel starts closed.
             o.transform().SetLocalScale(glm::vec3(0));
         }},
    };
    return table;
}

// Turns one checked node into components on an object the caller has already created, then does
// the same for its children. The order is layout, graphic, button, children, component and finally
// the active flag. It does no checking of its own and relies on Node for that.
void BuildNode(const UINodeData& node, engine::GameObject& object, bool isCanvas = false) {
    // The canvas itself covers the screen; only the objects under it are laid out.
    if (!isCanvas) {
        auto& rect = object.AddComponent<engine::RectTransform>();
        rect.anchorMin = node.rect.anchorMin;
        rect.anchorMax = node.rect.anchorMax;
        rect.pivot = node.rect.pivot;
        rect.sizeDelta = node.rect.sizeDelta;
        rect.SetAnchoredPosition(node.rect.anchoredPosition);
    }
    if (node.graphic == UIGraphicKind::Image) {
        auto& image = object.AddComponent<engine::Image>();
        image.color = node.color;
        image.sprite = node.sprite;
        image.cornerRadius = node.cornerRadius;
        // A button takes the pointer even when its image says raycastTarget false or leaves it
        // out.
        image.raycastTarget = node.raycastTarget || node.button;
    } else if (node.graphic == UIGraphicKind::Text) {
        auto& text = object.AddComponent<engine::Text>();
        text.color = node.color;
        text.text = node.text;
        text.fontSize = node.fontSize;
        // Only a positive minimum turns on fitting, and the normal size then becomes the maximum:
        // fontSize 40 with minFontSize 20 lets the text shrink from 40 down to 20.
        if (node.minFontSize > 0) {
            text.resizeTextForBestFit = true;
            text.resizeTextMinSize = node.minFontSize;
            text.resizeTextMaxSize = node.fontSize;
        }
        text.SetBold(node.bold);
        text.outline = node.outline;
        if (node.align != 0)
            text.alignment =
                node.align < 0 ? engine::TextAnchor::MiddleLeft : engine::TextAnchor::MiddleRight;
        if (!node.key.empty()) object.AddComponent<engine::LocalizedText>().key = node.key;
    }
    if (node.button) object.AddComponent<engine::Button>();
    // isCanvas is left at false here, so only the top object goes without a RectTransform.
    for (const UINodeData& child : node.children)
        BuildNode(child, engine::GameObject::Create(child.name, &object.transform()));
    // Components last, so that they see their parts when they wake.
    if (!node.component.empty()) {
        // Names missing from the table belong to the offer pieces, since Node has refused anything
        // found in neither list.
        auto it = Attachers().find(node.component);
        if (it != Attachers().end())
            it->second(object);
        else
            AttachOfferPiece(node.component, object);
    }
    // Switched off only after its whole subtree and its component are in place, so an inactive
    // object is as complete as an active one.
    if (!node.active) object.SetActive(false);
}

// Does nothing when the name is not found or the object has no Button, so a layout may leave out
// an optional button such as "VibeButton" without an error.
void OnClick(engine::Transform& root, const std::string& name, std::function<void()> action) {
    engine::Transform* found = FindDescendant(root, name);
    engine::Button* button = found ? found->gameObject().GetComponent<engine::Button>() : nullptr;
    if (button) button->onClick.Add(std::move(action));
}

// References the components do not find by themselves.
void Wire(engine::GameObject& root) {
    // Only empty targets are filled in, so one already set is kept. The groups under a currency
    // display share the icon that the display flies its coins to.
    for (auto* currency : root.GetComponentsInChildren<Orvix::UI::Currency::CurrencyUI>(true)) {
        engine::Transform* icon = FindDescendant(currency->transform(), "MoneyIcon");
        if (icon && !currency->target) currency->target = icon;
        for (auto* group :
             currency->gameObject().GetComponentsInChildren<Orvix::UI::Currency::MoneyIconGroup>(true))
            if (icon && !group->target) group->target = icon;
    }
    for (auto* options : root.GetComponentsInChildren<OptionCtrl>(true)) {
        // The click handlers stay on the buttons after this function returns, so they hold a Ref
        // and test it on each click; once the panel is gone a click does nothing.
        engine::Ref<OptionCtrl> panel(options);
        // Wraps a member function of this panel as a plain callable. Both captures are by value
        // because the local `panel` ends with the loop pass.
        auto call = [panel](void (OptionCtrl::*action)()) {
            return [panel, action] {
                if (panel) (panel.get()->*action)();
            };
        };
        // Searched from the root because the button that opens the panel may lie outside it; the
        // other three are looked up inside the panel.
        OnClick(root.transform(), "SettingsButton", call(&OptionCtrl::ShowUI));
        OnClick(options->transform(), "SoundButton", call(&OptionCtrl::OnSound));
        OnClick(options->transform(), "VibeButton", call(&OptionCtrl::OnVibe));
        OnClick(options->transform(), "CloseButton", call(&OptionCtrl::CloseUI));
    }
    // Every video button waits behind its spinner until a video is ready.
    for (engine::Transform* free : FindAll(root.transform(), "RewardedButton")) {
        engine::Transform* spinner = FindDescendant(*free, "Spinner");
        // A button without a spinner is left ungated, and a spinner that already has its gate is
        // not given a second one.
        if (!spinner || spinner->gameObject().GetComponent<Orvix::Utilities::SpinnerBtn>()) continue;
        auto& gate = spinner->gameObject().AddComponent<Orvix::Utilities::SpinnerBtn>();
        gate.targetBtn = free->gameObject().GetComponent<engine::Button>();
        if (engine::Transform* icon = FindDescendant(*free, "VideoIcon")) gate.adsIcon = &icon->gameObject();
    }
    for (auto* upgrades : root.GetComponentsInChildren<UpgradeUI>(true))
        if (!upgrades->sizeButton)
            upgrades->sizeButton = upgrades->gameObject().GetComponentInChildren<SizeUpButton>(true);
    WireOfferScreen(root);
}

}  // namespace

// The names Node accepts in "component", apart from the offer pieces. Adding a component takes an
// entry here and one in Attachers.
const std::vector<std::string>& GameScreenComponents() {
    static const std::vector<std::string> names = {
        "UIManager",     "CurrencyUI",        "MoneyIconGroup",  "MoneyIconAnimations",
        "UpgradeUI",     "InGameUI",          "BuyButton",       "MergeButton",
        "IncomeButton",  "SizeUpButton",      "OptionCtrl",      "Tutorial",
        "FtueUI",        "PathFtue",          "OfflineEarnings", "QAPanel",
        "QAMoneyButton", "QATimeScaleButton", "RailProgress"};
    return names;
}

// Only reads and checks; no scene object is created until BuildGameScreen. The canvas settings are
// optional and keep their defaults when absent, but the "canvas" and "root" objects must be there.
GameScreenLayout LoadGameScreenLayout(const DataFiles& files) {
    json root = ReadDataObject(files, kFile);
    GameScreenLayout layout;
    const json* canvas = Optional(root, "canvas");
    if (!canvas || !canvas->is_object()) Fail("canvas", "missing or not an object");
    if (const json* r = Optional(*canvas, "referenceResolution"))
        layout.referenceResolution = Vec2(*r, "canvas.referenceResolution", 1, 100000);
    if (const json* m = Optional(*canvas, "matchWidthOrHeight"))
        layout.matchWidthOrHeight = Number(*m, "canvas.matchWidthOrHeight", 0, 1);
    if (const json* s = Optional(*canvas, "sortingOrder")) {
        // Number alone would accept 1.5 and the cast would cut it to 1, so whole numbers are
        // demanded first. The trip through float loses nothing, as it holds every integer in this
        // range exactly.
        if (!s->is_number_integer()) Fail("canvas.sortingOrder", "must be a whole number");
        layout.sortingOrder = static_cast<int>(Number(*s, "canvas.sortingOrder", -32768, 32767));
    }
    const json* top = Optional(root, "root");
    if (!top) Fail("root", "missing");
    // `roots` exists only because Node wants a sibling set; the top object has no siblings to
    // clash with.
    std::set<std::string> roots, components;
    layout.root = Node(*top, "root", roots, components);
    // Without one of these the screen still draws, but the game silently earns or sells nothing.
    std::set<std::string> present;
    // The tree is walked again because the set filled by Node holds the names of the objects, not
    // of their components.
    CollectComponents(layout.root, present);
    for (const char* needed :
         {"UIManager", "CurrencyUI", "UpgradeUI", "BuyButton", "MergeButton", "IncomeButton", "SizeUpButton"})
        if (!present.count(needed))
            Fail("root",
                 std::string("no object carries the component \"") + needed + "\", which the game needs");
    return layout;
}

// An empty layout gives nullptr rather than an empty canvas, so callers must test the result, as
// BuildGameScene does.
engine::GameObject* BuildGameScreen(const GameScreenLayout& layout) {
    if (layout.empty()) return nullptr;
    engine::GameObject& root = engine::GameObject::Create(layout.root.name);
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.referenceResolution = layout.referenceResolution;
    canvas.matchWidthOrHeight = layout.matchWidthOrHeight;
    canvas.sortingOrder = layout.sortingOrder;
    BuildNode(layout.root, root, true);
    // Runs after the whole tree is built because it looks objects up by name across all of it;
    // earlier, those not yet created would be skipped without a message.
    Wire(root);
    return &root;
}
