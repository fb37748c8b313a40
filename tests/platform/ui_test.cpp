// UI model: rect layout and scaling, draw order and hit testing, buttons, event triggers, pointer-over.
#include "platform/ui.h"
#include "platform/input.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "platform/world.h"

#include <gtest/gtest.h>
#include <functional>
#include <nlohmann/json.hpp>

using namespace engine;

namespace {

// Gives a UI test a world with one canvas. Screen, Input and the event system are reached through
// static calls, so their state would pass from one test to the next if it were not reset around
// each of them.
struct UiFixture : ::testing::Test {
    World world;
    Canvas* canvas = nullptr;

    void SetUp() override {
        // At 1080 x 1920 the canvas scale is 1, so canvas units and screen pixels are the same
        // size and most expected values need no conversion.
        Screen::SetSize(1080, 1920);
        Input::Reset();
        EventSystem::current()->Reset();
        canvas = &GameObject::Create("Canvas").AddComponent<Canvas>();
    }
    void TearDown() override {
        Input::Reset();
        Screen::SetSize(1080, 1920);
    }

    // A null parent means the canvas. Both anchors go to one point, which makes `size` the
    // element's actual size and `pos` the distance of its pivot from that point.
    RectTransform& Add(const std::string& name, Transform* parent, glm::vec2 pos, glm::vec2 size,
                       glm::vec2 anchor = {0.5f, 0.5f}) {
        GameObject& go = GameObject::Create(name, parent ? parent : &canvas->transform());
        auto& rt = go.AddComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = anchor;
        rt.sizeDelta = size;
        rt.SetAnchoredPosition(pos);
        return rt;
    }
    Image& AddImage(const std::string& name, glm::vec2 pos, glm::vec2 size, Transform* parent = nullptr) {
        return Add(name, parent, pos, size).gameObject().AddComponent<Image>();
    }
    // The button sits on the same object as an image because hit tests find graphics; the press
    // then reaches the button through that object.
    Button& AddButton(const std::string& name, glm::vec2 pos, glm::vec2 size, Transform* parent = nullptr) {
        Image& image = AddImage(name, pos, size, parent);
        return image.gameObject().AddComponent<Button>();
    }
    // A screen point for canvas coordinates relative to the centre at scale 1.
    static glm::vec2 Centre(glm::vec2 offset = {0, 0}) { return glm::vec2(540, 960) + offset; }
    void Frame() { world.Step(1 / 60.f); }
    // Two frames run so that both the press and the release have been handled by the time the
    // caller checks.
    void TapAt(glm::vec2 p) {
        Input::Tap(p);
        Frame();
        Frame();
    }
};

// Allows a hundredth of a pixel for rounding in the scale arithmetic, and names the case on
// failure.
void ExpectRect(const Rect& r, const Rect& expected, const std::string& what) {
    EXPECT_NEAR(r.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(r.y, expected.y, 0.01f) << what;
    EXPECT_NEAR(r.width, expected.width, 0.01f) << what;
    EXPECT_NEAR(r.height, expected.height, 0.01f) << what;
}

}  // namespace

TEST_F(UiFixture, RectsFollowAnchorsPivotAndScreenScaling) {
    // Rects are x, y, width, height with y going up from the bottom left. Top-right corner: 1080 -
    // 10 - 200 = 870 and 1920 - 10 - 100 = 1810. Stretched: the size is the parent's plus
    // sizeDelta, so -20 leaves 1060 x 1900 with a margin of 10 on every side. Matching the height
    // of a 2400 screen scales by 2400 / 1920 = 1.25, so 100 becomes 125.
    struct Case {
        const char* what;
        int screenW, screenH;
        float match;
        glm::vec2 anchorMin, anchorMax, pivot, pos, size;
        Rect expectedScreen;
    } cases[] = {
        {"centred",
         1080,
         1920,
         0.5f,
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {0, 0},
         {100, 100},
         {490, 910, 100, 100}},
        {"half-size screen",
         540,
         960,
         0.5f,
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {0, 0},
         {100, 100},
         {245, 455, 50, 50}},
        {"bottom-left corner",
         1080,
         1920,
         0.5f,
         {0, 0},
         {0, 0},
         {0, 0},
         {10, 20},
         {100, 50},
         {10, 20, 100, 50}},
        {"top-right corner",
         1080,
         1920,
         0.5f,
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -10},
         {200, 100},
         {870, 1810, 200, 100}},
        {"stretched with margins",
         1080,
         1920,
         0.5f,
         {0, 0},
         {1, 1},
         {.5f, .5f},
         {0, 0},
         {-20, -20},
         {10, 10, 1060, 1900}},
        {"bottom bar", 1080, 1920, 0.5f, {0, 0}, {1, 0}, {.5f, 0}, {0, 0}, {0, 150}, {0, 0, 1080, 150}},
        {"taller phone, match width",
         1080,
         2400,
         0.0f,
         {.5f, 1},
         {.5f, 1},
         {.5f, 1},
         {0, 0},
         {100, 100},
         {490, 2300, 100, 100}},
        {"taller phone, match height",
         1080,
         2400,
         1.0f,
         {0, 0},
         {0, 0},
         {0, 0},
         {0, 0},
         {100, 100},
         {0, 0, 125, 125}},
    };
    for (const Case& c : cases) {
        Screen::SetSize(c.screenW, c.screenH);
        canvas->matchWidthOrHeight = c.match;
        // Elements of earlier cases stay on the canvas, which is harmless here because just the
        // new one is measured.
        RectTransform& rt = Add(c.what, nullptr, {0, 0}, c.size);
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        // Set again after the anchors and pivot, since the position is measured between those two.
        rt.SetAnchoredPosition(c.pos);
        ExpectRect(rt.screenRect(), c.expectedScreen, c.what);
    }
    Screen::SetSize(2160, 1920);  // twice the width, the same height: halfway in log space
    canvas->matchWidthOrHeight = 0.5f;
    // The ratios are 2 for width and 1 for height. Weighted equally in log space they give the
    // square root of 2, about 1.414, where a plain average would give 1.5.
    EXPECT_NEAR(canvas->scaleFactor(), std::sqrt(2.0f), 1e-5f);
}

TEST_F(UiFixture, ChildrenLayOutInTheirParentAndScaleWithItsTransform) {
    RectTransform& panel = Add("Panel", nullptr, {0, 0}, {400, 400});
    RectTransform& corner = Add("Corner", &panel.transform(), {0, 0}, {100, 100}, {1, 1});
    corner.pivot = {1, 1};
    // The centred panel spans 340 to 740 across and 760 to 1160 up. The corner's pivot and anchor
    // are both top-right, so it ends at 740, 1160.
    ExpectRect(corner.screenRect(), {640, 1060, 100, 100}, "at the parent's top-right");
    // rect() is in the element's own space with the pivot at the origin, so a top-right pivot puts
    // the rect entirely at negative coordinates.
    EXPECT_EQ(corner.rect(), (Rect{-100, -100, 100, 100}));

    panel.transform().SetLocalScale(glm::vec3(0.5f));  // as a scale tween would
    // At half scale the panel spans 440 to 640 and 860 to 1060, and its child shrinks to 50 while
    // staying in that corner.
    ExpectRect(corner.screenRect(), {590, 1010, 50, 50}, "scaled about the parent's pivot");

    Frame();  // the UI pass drives the Transforms: world position is the pivot's screen pixel
    EXPECT_NEAR(corner.transform().position().x, 640, 0.01f);
    EXPECT_NEAR(corner.transform().position().y, 1060, 0.01f);
}

TEST_F(UiFixture, MovingTheTransformMovesTheElement) {
    RectTransform& icon = Add("Icon", nullptr, {0, 0}, {50, 50});
    Frame();
    icon.transform().SetPosition({100, 300, 0});  // world = screen pixels at scale 1
    // Read before any frame has run: a move of the transform must show in the anchored position
    // straight away.
    EXPECT_NEAR(icon.anchoredPosition().x, 100 - 540, 0.01f);
    EXPECT_NEAR(icon.anchoredPosition().y, 300 - 960, 0.01f);
    Frame();
    ExpectRect(icon.screenRect(), {75, 275, 50, 50}, "after the move");
    icon.SetAnchoredPosition({0, 0});
    // The other direction is immediate as well: setting the anchored position moves the transform
    // without waiting for a frame.
    EXPECT_NEAR(icon.transform().position().x, 540, 0.01f);
}

TEST_F(UiFixture, HitTestingPicksTheTopmostTakingElement) {
    Image& back = AddImage("Back", {0, 0}, {400, 400});
    Image& front = AddImage("Front", {0, 0}, {200, 200});                   // later sibling: drawn above
    Image& child = AddImage("Child", {0, 0}, {50, 50}, &back.transform());  // above its parent only
    EventSystem& es = *EventSystem::current();

    // The child is drawn over Back, but Front follows that whole branch in sibling order and so
    // covers both.
    EXPECT_EQ(es.RaycastTopmost(world, Centre()), &front.gameObject());
    EXPECT_EQ(es.RaycastTopmost(world, Centre({150, 150})), &back.gameObject());
    EXPECT_EQ(es.RaycastTopmost(world, Centre({500, 0})), nullptr);

    // A graphic that takes no presses is passed through, which uncovers the child and not Back.
    front.raycastTarget = false;
    EXPECT_EQ(es.RaycastTopmost(world, Centre()), &child.gameObject());
    child.gameObject().SetActive(false);
    EXPECT_EQ(es.RaycastTopmost(world, Centre()), &back.gameObject());
    back.color.w = 0;  // alpha does not matter: invisible blockers still block
    EXPECT_EQ(es.RaycastTopmost(world, Centre()), &back.gameObject());
    // Disabling the graphic does what zero alpha does not: it takes the element out of hit
    // testing.
    back.SetEnabled(false);
    EXPECT_EQ(es.RaycastTopmost(world, Centre()), nullptr);
    back.SetEnabled(true);

    // A canvas with a higher sorting order wins, wherever it is in the scene.
    Canvas& popup = GameObject::Create("Popup").AddComponent<Canvas>();
    // The popup covers the whole screen, so the sorting order alone decides who is hit: below the
    // main canvas at -1, above it at 5.
    popup.sortingOrder = -1;
    GameObject& cover = GameObject::Create("Cover", &popup.transform());
    cover.AddComponent<RectTransform>().Stretch();
    cover.AddComponent<Image>();
    EXPECT_EQ(es.RaycastTopmost(world, Centre()), &back.gameObject());
    popup.sortingOrder = 5;
    EXPECT_EQ(es.RaycastTopmost(world, Centre()), &cover);
    // With the canvas component off, its elements no longer take hits, although their objects are
    // still active.
    popup.SetEnabled(false);
    EXPECT_EQ(es.RaycastTopmost(world, Centre()), &back.gameObject());
}

// Hit tests and layout reuse their last result while the UI stands still: every kind of change must show
// in the very next hit test, and the next frame's layout must agree with it.
TEST_F(UiFixture, HitTestsAndLayoutFollowEveryChangeAtOnce) {
    EventSystem& es = *EventSystem::current();
    GameObject& holder = GameObject::Create("Holder", &canvas->transform());
    holder.AddComponent<RectTransform>().Stretch();
    Button& button = AddButton("Button", {0, 0}, {100, 100}, &holder.transform());
    Image& cover = AddImage("Cover", {0, 0}, {100, 100}, &holder.transform());
    // The cover is the later sibling and would be hit first, so it stays hidden until the cases
    // about order.
    cover.gameObject().SetActive(false);
    GameObject& side = GameObject::Create("Side", &canvas->transform());
    side.AddComponent<RectTransform>().SetAnchoredPosition({300, 0});
    // Above the button: a glow that takes no presses, and a veil that does, one level inside a wrapper.
    Image& glow = AddImage("Glow", {0, 0}, {100, 100}, &canvas->transform());
    glow.raycastTarget = false;
    glow.gameObject().SetActive(false);
    GameObject& wrapper = GameObject::Create("Wrapper", &canvas->transform());
    wrapper.AddComponent<RectTransform>().Stretch();
    GameObject* const veil = &AddImage("Veil", {0, 0}, {100, 100}, &wrapper.transform()).gameObject();
    // Hidden through the wrapper while the veil itself stays active, so showing it tests a change
    // made one level above the graphic.
    wrapper.SetActive(false);
    RectTransform& rect = *button.GetComponent<RectTransform>();
    Transform& t = button.transform();
    // Kept as a plain pointer because it is also compared after the button has been destroyed.
    GameObject* const b = &button.gameObject();
    const glm::vec2 centre = Centre(), aside = Centre({300, 0}), halfScreenCentre{270, 480};

    struct Case {
        const char* change;
        std::function<void()> apply;
        std::vector<std::pair<glm::vec2, GameObject*>> hits;
    };
    // The cases build on each other: each one changes the state the previous one left, so their
    // order matters. The "back" cases undo a change before the next one. The points are screen
    // positions, and a null object means that nothing may be hit there.
    const std::vector<Case> cases{
        {"as built", [] {}, {{centre, b}, {aside, nullptr}}},
        {"glow shown over it", [&] { glow.gameObject().SetActive(true); }, {{centre, b}}},
        {"veil shown inside its wrapper", [&] { wrapper.SetActive(true); }, {{centre, veil}}},
        {"veil's wrapper hidden", [&] { wrapper.SetActive(false); }, {{centre, b}}},
        {"moved by its transform",
         [&] { t.SetLocalPosition(t.localPosition() + glm::vec3(300, 0, 0)); },
         {{centre, nullptr}, {aside, b}}},
        {"moved back by its anchored position",
         [&] {
             rect.SetAnchoredPosition({0, 0});
         },
         {{centre, b}, {aside, nullptr}}},
        {"grown",
         [&] {
             // 700 wide reaches 350 to either side of the centre, which takes in the point 300
             // aside.
             rect.sizeDelta = {700, 100};
         },
         {{centre, b}, {aside, b}}},
        {"shrunk", [&] { rect.sizeDelta = glm::vec2(100, 100); }, {{centre, b}, {aside, nullptr}}},
        {"anchored to the right edge",
         [&] { rect.anchorMin = rect.anchorMax = glm::vec2(1, 0.5f); },
         {{centre, nullptr}, {Centre({540, 0}), b}}},
        {"anchored back", [&] { rect.anchorMin = rect.anchorMax = glm::vec2(0.5f); }, {{centre, b}}},
        {"pivot at its left edge",
         [&] {
             // With the pivot on its left edge the button spans 0 to 100 from the centre, so a
             // point 10 to the left misses it.
             rect.pivot = {0, 0.5f};
         },
         {{centre, b}, {Centre({-10, 0}), nullptr}}},
        {"pivot back",
         [&] {
             rect.pivot = {0.5f, 0.5f};
         },
         {{Centre({-10, 0}), b}}},
        {"scaled to nothing", [&] { t.SetLocalScale(glm::vec3(0)); }, {{centre, nullptr}}},
        {"scaled back", [&] { t.SetLocalScale(glm::vec3(1)); }, {{centre, b}}},
        {"parent moved aside",
         [&] {
             holder.GetComponent<RectTransform>()->SetAnchoredPosition({300, 0});
         },
         {{centre, nullptr}, {aside, b}}},
        {"parent turned half about its pivot",
         [&] {
             // The button is centred on the holder's pivot, so half a turn leaves it in place. The
             // turn is not undone, and the later cases run under a turned holder.
             holder.transform().SetLocalEulerAngles({0, 0, 180});
         },
         {{aside, b}}},
        {"parent moved back",
         [&] {
             holder.GetComponent<RectTransform>()->SetAnchoredPosition({0, 0});
         },
         {{centre, b}, {aside, nullptr}}},
        {"parent hidden", [&] { holder.SetActive(false); }, {{centre, nullptr}}},
        {"parent shown", [&] { holder.SetActive(true); }, {{centre, b}}},
        {"graphic disabled", [&] { button.GetComponent<Image>()->SetEnabled(false); }, {{centre, nullptr}}},
        {"graphic enabled", [&] { button.GetComponent<Image>()->SetEnabled(true); }, {{centre, b}}},
        {"taken under another parent",
         [&] { t.SetParent(&side.transform(), false); },
         {{centre, nullptr}, {aside, b}}},
        {"back under its holder, as its last child",
         [&] { t.SetParent(&holder.transform(), false); },
         {{centre, b}, {aside, nullptr}}},
        {"cover shown, below the button", [&] { cover.gameObject().SetActive(true); }, {{centre, b}}},
        {"button sent to the bottom", [&] { t.SetSiblingIndex(0); }, {{centre, &cover.gameObject()}}},
        {"cover hidden", [&] { cover.gameObject().SetActive(false); }, {{centre, b}}},
        {"screen halved", [&] { Screen::SetSize(540, 960); }, {{halfScreenCentre, b}, {centre, nullptr}}},
        {"screen back", [&] { Screen::SetSize(1080, 1920); }, {{centre, b}}},
        {"canvas at a constant scale of two",
         [&] {
             // At a fixed scale of 2 the button reaches 100 pixels from the centre instead of 50:
             // 80 is inside and 120 outside.
             canvas->scaleWithScreenSize = false;
             canvas->constantScaleFactor = 2;
         },
         {{centre, b}, {Centre({80, 80}), b}, {Centre({120, 0}), nullptr}}},
        {"canvas at scale one", [&] { canvas->constantScaleFactor = 1; }, {{Centre({80, 80}), nullptr}}},
        {"cover destroyed",
         [&] {
             // Destroy takes effect at the end of a frame, so one has to run before the hit test.
             Destroy(cover.gameObject());
             Frame();
         },
         {{centre, b}}},
        {"destroyed",
         [&] {
             Destroy(button.gameObject());
             Frame();
         },
         {{centre, nullptr}}},
    };
    // Turns false once the button is gone. `rect` and `t` belong to that object, so the loop must
    // not use them after the last case.
    const Ref<GameObject> alive(b);
    for (const Case& c : cases) {
        c.apply();
        // Checked before the frame below runs, so a hit test cannot rely on a layout pass to
        // notice the change.
        for (const auto& [point, expected] : c.hits)
            EXPECT_EQ(es.RaycastTopmost(world, point), expected)
                << c.change << " at " << point.x << "," << point.y;
        if (!alive) continue;
        // The frame's layout pass writes the Transform: its world position is the pivot's screen pixel.
        Frame();
        const auto corner = rect.GetScreenCorners();
        // Walks from corner 0 along the two edges that meet there, by the pivot's share of each.
        // This also holds for a turned or scaled element, where adding to x and y separately would
        // not.
        const glm::vec2 pivot =
            corner[0] + rect.pivot[0] * (corner[3] - corner[0]) + rect.pivot[1] * (corner[1] - corner[0]);
        EXPECT_NEAR(t.position().x, pivot.x, 0.05f) << c.change;
        EXPECT_NEAR(t.position().y, pivot.y, 0.05f) << c.change;
    }
}

// The layout pass is skipped while nothing changed, so a change to a parent's size must still move a child
// anchored to its corner in the next frame.
TEST_F(UiFixture, LayoutFollowsAParentResizedBetweenFrames) {
    RectTransform& panel = Add("Panel", nullptr, {0, 0}, {400, 400});
    RectTransform& corner = Add("Corner", &panel.transform(), {0, 0}, {10, 10}, {1, 1});
    // The first frame lays the panel out; the second finds nothing changed, which is the state the
    // resize below has to break out of.
    Frame();
    Frame();
    EXPECT_NEAR(corner.transform().position().x, 740, 0.01f);
    // The panel's right edge was at 540 + 200 = 740. At 600 wide it is at 540 + 300 = 840, and the
    // child anchored there must follow although nothing on the child changed.
    panel.sizeDelta = {600, 400};
    Frame();
    EXPECT_NEAR(corner.transform().position().x, 840, 0.01f);
    // The left edge now sits at the centre, so the right one is at 540 + 600 = 1140.
    panel.pivot = {0, 0.5f};
    Frame();
    EXPECT_NEAR(corner.transform().position().x, 1140, 0.01f);

    // An element under a plain object keeps to the rect above it: moving the plain object is laid out
    // away again, unlike a move of the element itself.
    GameObject& group = GameObject::Create("Group", &panel.transform());
    RectTransform& inner = Add("Inner", &group.transform(), {0, 0}, {10, 10}, {1, 1});
    Frame();
    // The resting place, with the plain group still at its origin; both moves below are measured
    // against it.
    const glm::vec3 placed = inner.transform().position();
    group.transform().SetLocalPosition({50, 0, 0});
    Frame();
    EXPECT_NEAR(inner.transform().position().x, placed.x, 0.01f);
    // A move of the element itself is taken over as an anchored offset of 20 and so survives the
    // next layout.
    inner.transform().SetLocalPosition(inner.transform().localPosition() + glm::vec3(20, 0, 0));
    Frame();
    EXPECT_NEAR(inner.transform().position().x, placed.x + 20, 0.01f);
    EXPECT_NEAR(inner.anchoredPosition().x, 20, 0.01f);
}

TEST_F(UiFixture, ClickNeedsDownAndUpOnTheSameInteractableButton) {
    // The buttons span -250 to -150 and 150 to 250 from the centre, which leaves the middle empty
    // for the drag further down.
    Button& a = AddButton("A", {-200, 0}, {100, 100});
    Button& b = AddButton("B", {200, 0}, {100, 100});
    int clicksA = 0, clicksB = 0;
    a.onClick.Add([&] { ++clicksA; });
    b.onClick.Add([&] { ++clicksB; });

    TapAt(Centre({-200, 0}));
    EXPECT_EQ(clicksA, 1);

    Input::PointerDown(Centre({-200, 0}));  // down on A, up on B
    Frame();
    Input::PointerUp(Centre({200, 0}));
    Frame();
    Input::PointerDown(Centre({-200, 0}));  // down on A, up over nothing
    Frame();
    Input::PointerUp(Centre({0, 500}));
    Frame();
    EXPECT_EQ(clicksA, 1);
    EXPECT_EQ(clicksB, 0);

    Input::PointerDown(Centre({-200, 0}));  // drag off and back still clicks
    Frame();
    Input::PointerMove(Centre({0, 0}));
    Frame();
    // The release is at another point than the press: what has to match is the button, not the
    // position.
    Input::PointerUp(Centre({-190, 10}));
    Frame();
    EXPECT_EQ(clicksA, 2);
}

TEST_F(UiFixture, NonInteractableButtonIgnoresClicksAndShowsTheDisabledTint) {
    Button& button = AddButton("Buy", {0, 0}, {200, 100});
    int clicks = 0;
    button.onClick.Add([&] { ++clicks; });
    Image& image = *button.GetComponent<Image>();
    EXPECT_EQ(image.tint(), button.colors.normalColor);

    button.SetInteractable(false);
    EXPECT_EQ(image.tint(), button.colors.disabledColor);
    // The tint multiplies the image's own colour and leaves `color` itself untouched.
    EXPECT_EQ(image.renderColor(), image.color * button.colors.disabledColor);
    TapAt(Centre());
    EXPECT_EQ(clicks, 0);

    Input::PointerDown(Centre());  // turned off between press and release: no click either
    // The press was made while the button was still off, but it is handled in the next frame, when
    // the button is on. The pressed tint confirms that the press was taken, so the missing click
    // is down to the release.
    button.SetInteractable(true);
    Frame();
    EXPECT_EQ(image.tint(), button.colors.pressedColor);
    button.SetInteractable(false);
    Input::PointerUp(Centre());
    Frame();
    EXPECT_EQ(clicks, 0);

    button.SetInteractable(true);
    // The aborted press must leave nothing behind: the tint is back to normal and the next tap
    // gives exactly one click.
    EXPECT_EQ(image.tint(), button.colors.normalColor);
    TapAt(Centre());
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiFixture, EventsBubbleToTheNearestHandlerAndOverlaysBlock) {
    Button& button = AddButton("Button", {0, 0}, {300, 100});
    int clicks = 0;
    button.onClick.Add([&] { ++clicks; });
    GameObject& label = Add("Label", &button.transform(), {0, 0}, {300, 100}).gameObject();
    label.AddComponent<Text>().raycastTarget = true;  // a caption that takes the pointer passes it up
    TapAt(Centre());
    EXPECT_EQ(clicks, 1);

    GameObject& overlay = AddImage("Deactive", {0, 0}, {300, 100}, &button.transform()).gameObject();
    TapAt(Centre());  // the overlay has no handler but is hit first; the button beneath is its parent
    EXPECT_EQ(clicks, 2);
    // Keeping the local values leaves the overlay over the same area, but it is now a later
    // sibling of the button. The press bubbles from it to the canvas and never passes the button.
    overlay.transform().SetParent(&canvas->transform(), false);  // an overlay beside it blocks
    TapAt(Centre());
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiFixture, EventTriggerEntriesGetDownUpAndClick) {
    GameObject& area = AddImage("Area", {0, 0}, {200, 200}).gameObject();
    auto& trigger = area.AddComponent<EventTrigger>();
    // One string records order and count together, so a missing, repeated or misplaced event fails
    // the comparison.
    std::string seen;
    trigger.GetOrAddEntry(EventTriggerType::PointerDown).callback.Add([&](const PointerEventData& d) {
        seen += "down@" + std::to_string(int(d.position.x)) + " ";
    });
    trigger.GetOrAddEntry(EventTriggerType::PointerUp).callback.Add([&](const PointerEventData&) {
        seen += "up ";
    });
    // The token identifies this one listener, so that removing it leaves the down and up listeners
    // in place.
    const auto token =
        trigger.GetOrAddEntry(EventTriggerType::PointerClick).callback.Add([&](const PointerEventData&) {
            seen += "click ";
        });

    TapAt(Centre());
    EXPECT_EQ(seen, "down@540 up click ");

    // Asking for the same type again gives the entry made earlier, which still holds the listener
    // that the token stands for.
    trigger.GetOrAddEntry(EventTriggerType::PointerClick).callback.Remove(token);
    seen.clear();
    TapAt(Centre());
    EXPECT_EQ(seen, "down@540 up ");
}

namespace {
// Reads, in its Update, what game code would see in the frame of a tap.
struct TapReader : Behaviour {
    int* clicks = nullptr;
    // -1 marks that no release was seen, so a tap that never arrives cannot pass for one with no
    // clicks yet.
    int clicksSeenAtUp = -1;
    bool overUiAtUp = false;
    void Update() override {
        if (!Input::GetMouseButtonUp(0)) return;
        clicksSeenAtUp = *clicks;
        overUiAtUp = EventSystem::current()->IsPointerOverGameObject();
    }
};
}  // namespace

TEST_F(UiFixture, PointerOverUiIsKnownBeforeUpdateOfTheSameFrame) {
    Button& button = AddButton("Button", {0, 0}, {200, 200});
    int clicks = 0;
    button.onClick.Add([&] {
        ++clicks;
        // By the time the reader's Update runs, the button is already hidden. The reader must
        // still be told that the pointer was over the UI, or game code would take the same tap as
        // one on the world.
        button.gameObject().SetActive(false);  // a panel that closes itself on click
    });
    auto& reader = GameObject::Create("Reader").AddComponent<TapReader>();
    reader.clicks = &clicks;

    TapAt(Centre());
    // The click has to be handled before Update, or the reader would still see 0.
    EXPECT_EQ(reader.clicksSeenAtUp, 1);
    EXPECT_TRUE(reader.overUiAtUp);

    TapAt(Centre({0, 600}));  // empty space
    EXPECT_FALSE(reader.overUiAtUp);

    Input::PointerMove(Centre());
    Frame();
    EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject());  // the button is gone
    button.gameObject().SetActive(true);
    EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject());  // the answer holds for the whole frame
    Frame();
    EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject());
}

TEST_F(UiFixture, ImageFillAndMaterialColoursKeepSaneValues) {
    Image& bar = AddImage("Bar", {0, 0}, {100, 10});
    // Pairs of input and stored value: amounts are held to 0 to 1, and one that is not a number
    // becomes 0.
    const std::pair<float, float> fills[] = {{0.25f, 0.25f}, {-1, 0}, {2, 1}, {NAN, 0}};
    for (auto [in, out] : fills) {
        bar.SetFillAmount(in);
        EXPECT_EQ(bar.fillAmount(), out) << in;
    }
    const int id = Material::PropertyToID("_TopLeftColor");
    EXPECT_EQ(Material::PropertyToID("_TopLeftColor"), id);
    // A colour that was never set reads as white, which leaves a multiplied colour unchanged.
    EXPECT_EQ(bar.material.GetColor(id), Color(1));
    bar.material.SetColor(id, Color(1, 0, 0, 1));
    // Looking it up by name must reach the same slot as the id.
    EXPECT_EQ(bar.material.GetColor("_TopLeftColor"), Color(1, 0, 0, 1));
}

TEST_F(UiFixture, LayoutFromDataRejectsBadValuesWithoutChangingAnything) {
    RectTransform& rt = Add("FromData", nullptr, {0, 0}, {10, 10});
    EXPECT_EQ(ApplyRectJson(rt, nlohmann::json::parse(R"({"anchorMin":[0,1],"anchorMax":[0,1],"pivot":[0,1],
        "anchoredPosition":[20,-30],"sizeDelta":[200,80]})")),
              "");
    // Anchor and pivot are the top-left corner: x is 20, the top is at 1920 - 30 = 1890, and 80
    // lower gives 1810.
    ExpectRect(rt.screenRect(), {20, 1810, 200, 80}, "from data");
    const std::string error =
        ApplyRectJson(rt, nlohmann::json::parse(R"({"pivot":[0,0],"sizeDelta":"big"})"));
    EXPECT_NE(error.find("sizeDelta"), std::string::npos);
    // The pivot in the rejected data was valid and came first. That it kept its old value shows
    // that everything is checked before anything is applied.
    EXPECT_EQ(rt.pivot, glm::vec2(0, 1));

    Image& image = rt.gameObject().AddComponent<Image>();
    EXPECT_EQ(ApplyGraphicJson(image, nlohmann::json::parse(R"({"color":"#FF000080"})")), "");
    // The last two digits are alpha: hex 80 is 128, about half of 255.
    EXPECT_NEAR(image.color.w, 128 / 255.f, 1e-3f);
    EXPECT_NE(ApplyGraphicJson(image, nlohmann::json::parse(R"({"color":"red"})")), "");
    // The red of the accepted colour is still there after the rejected one.
    EXPECT_EQ(image.color.x, 1);
}
