// Screen-space UI: canvas scaling, rect layout, draw order, hit testing and pointer event delivery.
#include "platform/ui.h"

#include "platform/color.h"
#include "platform/input.h"
#include "platform/screen.h"
#include "platform/world.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

// ---------------------------------------------------------------------------------------------------------
// Layout

// A node's rect in its own local space and the matrix from that space to canvas units.
struct UIFrame {
    // The origin is the element's pivot: 100 wide with pivot 0.25 runs from x = -25 to 75. A root
    // canvas has its origin at its corner instead.
    Rect rect;
    glm::mat3 toCanvas{1};
};

namespace {

// Scales first, then rotates, then moves. Only the x and y parts of the rotated axes are kept, so
// a turn of 60 degrees about y halves the width, and 90 degrees gives a matrix that InverseOf
// refuses.
glm::mat3 Affine(glm::vec2 translation, const glm::quat& rotation, glm::vec3 scale) {
    // Rotations out of the screen plane project flat, as an orthographic overlay shows them.
    const glm::mat3 r = glm::mat3_cast(rotation);
    glm::mat3 m(1);
    m[0] = glm::vec3(glm::vec2(r[0]) * scale.x, 0);
    m[1] = glm::vec3(glm::vec2(r[1]) * scale.y, 0);
    m[2] = glm::vec3(translation, 1);
    return m;
}

// Starts at the parent, so a canvas on the node itself does not count.
bool HasCanvasAbove(const GameObject& node) {
    for (const GameObject* o = node.parent(); o; o = o->parent())
        if (o->GetComponent<Canvas>()) return true;
    return false;
}

// Non-owning: the Canvas constructor and destructor add and remove the entries, so the order is
// that of construction. It holds the canvases of all worlds, and users filter by world.
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

}  // namespace

struct UILayout {
    struct Placement {
        glm::vec2 pivotPosition;
        glm::vec2 size;
    };

    // The anchors pick a span of the parent's rect, sizeDelta is added to its size, and the pivot
    // is placed within the span. With the parent at 0..200, both anchors 0.5, sizeDelta 100 and
    // anchored position 10, the pivot lands at 110 and the size is 100. With anchors 0 and 1 and
    // sizeDelta -20 the size is 180.
    static Placement Place(const RectTransform& rt, const Rect& parent, glm::vec2 anchoredPosition) {
        const glm::vec2 lo = parent.min() + rt.anchorMin.value() * parent.size();
        const glm::vec2 hi = parent.min() + rt.anchorMax.value() * parent.size();
        return {lo + (hi - lo) * rt.pivot.value() + anchoredPosition, (hi - lo) + rt.sizeDelta.value()};
    }

    // Canvas units, with no pixel scale in the matrix: Corners and the hit tests apply the scale
    // factor themselves when they go to or from pixels.
    static UIFrame RootFrame(const Canvas& canvas) {
        return {Rect{0, 0, canvas.size().x, canvas.size().y}, glm::mat3(1)};
    }

    // The position of an element is worked out again from its anchors, and only rotation and scale
    // are read from its Transform. The frame is therefore right even before the layout pass has
    // written the new position.
    static UIFrame ChildFrame(const GameObject& node, const UIFrame& parent) {
        const Transform& t = node.transform();
        if (const auto* rt = node.GetComponent<RectTransform>()) {
            const Placement p = Place(*rt, parent.rect, rt->EffectiveAnchoredPosition());
            const Rect local{-rt->pivot[0] * p.size.x, -rt->pivot[1] * p.size.y, p.size.x, p.size.y};
            return {local, parent.toCanvas * Affine(p.pivotPosition, t.localRotation(), t.localScale())};
        }
        // A plain object passes its parent's rect on, moved by its own Transform.
        const glm::vec2 lp(t.localPosition());
        // Moving the origin by lp and the rect back by lp keeps the rect where the parent has it:
        // with the parent at 0..200 and lp.x = 30, the rect runs from -30 to 170 in the child's
        // space. Only rotation and scale then change what is seen.
        const Rect shifted{parent.rect.x - lp.x, parent.rect.y - lp.y, parent.rect.width, parent.rect.height};
        return {shifted, parent.toCanvas * Affine(lp, t.localRotation(), t.localScale())};
    }

    // With no canvas in the chain `top` stays null, and FrameBelow climbs to the parentless object
    // and measures against the screen.
    static UIFrame FrameOf(const GameObject& node) {
        // The outermost canvas lays out from its own size; found in one walk, not once a level.
        const GameObject* top = nullptr;
        for (const GameObject* o = &node; o; o = o->parent())
            if (o->GetComponent<Canvas>()) top = o;
        return FrameBelow(node, top);
    }

    // Climbs to `top` first and multiplies the matrices on the way back, so each call costs the
    // depth of the node. Code that walks a whole tree should pass frames down with ChildFrame, as
    // Apply and Collector do.
    static UIFrame FrameBelow(const GameObject& node, const GameObject* top) {
        if (&node == top) return RootFrame(*node.GetComponent<Canvas>());
        if (const GameObject* parent = node.parent()) return ChildFrame(node, FrameBelow(*parent, top));
        // Outside any canvas: laid out against the screen, one unit per pixel.
        const UIFrame screen{Rect{0, 0, float(Screen::width()), float(Screen::height())}, glm::mat3(1)};
        return ChildFrame(node, screen);
    }

    // A nested canvas's own scale factor has no effect: the last canvas met on the way up, the
    // outermost, decides.
    static float PixelsPerUnit(const GameObject& node) {
        const Canvas* root = nullptr;
        for (const GameObject* o = &node; o; o = o->parent())
            if (const auto* c = o->GetComponent<Canvas>()) root = c;
        return root ? root->scaleFactor() : 1.0f;
    }

    // Places one element in its parent's rect. Its own position does not reach the rects below it.
    static void PlaceOne(RectTransform& rt, const UIFrame& parent) {
        rt.Touch();
        // Read before the Transform is written, since it contains any move made there since the
        // last placement. Say the anchored position is 10 and the layout wrote x = 110; a script
        // then sets x = 115. This reads 15, the pivot goes to 115, and _written becomes 115, so
        // the same 5 units are not added again next time.
        const glm::vec2 ap = rt.EffectiveAnchoredPosition();
        rt._anchoredPosition = ap;
        const Placement p = Place(rt, parent.rect, ap);
        // Layout owns x and y; depth stays with whoever set it.
        const float z = rt.transform().localPosition().z;
        rt.transform().SetLocalPosition(glm::vec3(p.pivotPosition, z));
        rt._written = p.pivotPosition;
    }

    // Goes through the whole subtree, inactive objects included, so an element is already in place
    // when it is switched on.
    static void Apply(GameObject& node, const UIFrame& parent) {
        for (auto& child : node.children()) {
            GameObject& c = *child;
            if (auto* rt = c.GetComponent<RectTransform>()) PlaceOne(*rt, parent);
            Apply(c, ChildFrame(c, parent));
        }
    }

    // Lays out again only the elements that moved, when nothing else changed: false when one of them
    // is not an element placed in a parent's rect (its move would shift what lies below it).
    static bool ApplyMoved(const World& world, const std::vector<const Transform*>& moved) {
        // All elements are checked before the first one is written, so a false result leaves the
        // full pass to start from untouched positions.
        for (const Transform* t : moved) {
            const GameObject& node = t->gameObject();
            if (!node.parent() || !node.GetComponent<RectTransform>() || node.GetComponent<Canvas>())
                return false;
        }
        for (const Transform* t : moved) {
            GameObject& node = t->gameObject();
            if (&node.world() != &world || !HasCanvasAbove(node)) continue;  // not laid out by this pass
            // The parent's frame does not depend on this element's position, nor do the frames
            // below the element change size with it, so the moved elements can be placed in any
            // order.
            PlaceOne(*node.GetComponent<RectTransform>(), FrameOf(*node.parent()));
        }
        return true;
    }
};

// ---------------------------------------------------------------------------------------------------------
// Canvas

Canvas::Canvas() {
    _makesUINode = true;
    // The registry lets layout and drawing find canvases without walking the scene. The destructor
    // has to take the entry out again, because the registry holds plain pointers.
    Registry().push_back(this);
    UIChanges::Layout();
}
Canvas::~Canvas() {
    std::erase(Registry(), this);
    UIChanges::Layout();
}
const std::vector<Canvas*>& Canvas::all() {
    return Registry();
}

// Blends the width and height ratios by their logarithms, so that doubling and halving cancel out.
// With a width ratio of 2, a height ratio of 0.5 and match 0.5, the logs 1 and -1 give 0 and a
// scale of 1, where a plain average would give 1.25.
float Canvas::scaleFactor() const {
    float s = constantScaleFactor;
    if (scaleWithScreenSize) {
        // At least one pixel and one unit, so neither the division nor the logarithm meets a zero,
        // as with a minimised window.
        const float w = float(std::max(1, Screen::width())), h = float(std::max(1, Screen::height()));
        const float rw = std::max(1.0f, referenceResolution.x), rh = std::max(1.0f, referenceResolution.y);
        // std::clamp would let a NaN through, hence the test before it.
        const float m = std::isfinite(matchWidthOrHeight) ? std::clamp(matchWidthOrHeight, 0.0f, 1.0f) : 0.5f;
        s = std::exp2(std::log2(w / rw) * (1 - m) + std::log2(h / rh) * m);
    }
    // The result is finite and above zero whatever the settings hold; size() and the hit tests
    // divide by it.
    return (std::isfinite(s) && s > 1e-6f) ? s : 1.0f;
}

// In canvas units: 1920 pixels at a scale factor of 2 are 960 units wide.
glm::vec2 Canvas::size() const {
    return glm::vec2(float(Screen::width()), float(Screen::height())) / scaleFactor();
}

bool Canvas::isRootCanvas() const {
    return !HasCanvasAbove(gameObject());
}

// Returns this canvas itself when there is none above it.
Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (const GameObject* o = gameObject().parent(); o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>()) root = c;
    return root;
}

// ---------------------------------------------------------------------------------------------------------
// RectTransform

RectTransform::~RectTransform() {
    UIChanges::Layout();
}

void RectTransform::Touch() const {
    // The first look adopts wherever the Transform is, so only later moves shift anchoredPosition.
    if (_hasWritten) return;
    // The baseline for telling outside moves from the layout's own writes. Without it, the first
    // reading would count the Transform's whole position as a move.
    _written = glm::vec2(transform().localPosition());
    _hasWritten = true;
}

// Whatever moved the Transform since the last placement counts as a change of the anchored
// position, so code that animates the Transform and code that sets anchors can work on the same
// element.
glm::vec2 RectTransform::EffectiveAnchoredPosition() const {
    Touch();
    return _anchoredPosition + (glm::vec2(transform().localPosition()) - _written);
}

glm::vec2 RectTransform::anchoredPosition() const {
    return EffectiveAnchoredPosition();
}

void RectTransform::SetAnchoredPosition(glm::vec2 position) {
    // A NaN or infinity would spread to the Transform and to everything measured from it, so the
    // old position is kept.
    if (!std::isfinite(position.x) || !std::isfinite(position.y)) return;
    Touch();
    if (position != _anchoredPosition) UIChanges::Layout();
    _anchoredPosition = position;
    // Takes the Transform's present place as the new baseline. A move not yet folded in is dropped
    // here; otherwise it would be added on top of the position just asked for.
    _written = glm::vec2(transform().localPosition());
    // Writes the Transform at once, so callers that read it back need not wait for the next layout
    // pass.
    ApplyToTransform();
}

// Solves the size formula of Place for sizeDelta: for a size of 150 between anchors 0 and 1 of a
// parent 200 wide, the delta is 150 - 200 = -50. The other axis keeps its value.
void RectTransform::SetSizeWithCurrentAnchors(bool horizontal, float size) {
    const GameObject* parent = gameObject().parent();
    const Rect p = parent ? UILayout::FrameOf(*parent).rect : Rect{};
    const int axis = horizontal ? 0 : 1;
    glm::vec2 delta = sizeDelta;
    delta[axis] = size - (anchorMax[axis] - anchorMin[axis]) * p.size()[axis];
    sizeDelta = delta;
}

// Fills the parent's rect exactly. The position comes last because setting it places the element
// from the anchors and size given just before; the pivot is left as it is.
void RectTransform::Stretch() {
    anchorMin = glm::vec2(0);
    anchorMax = glm::vec2(1);
    sizeDelta = glm::vec2(0);
    SetAnchoredPosition(glm::vec2(0));
}

// The same steps as UILayout::PlaceOne for one element outside the layout pass, with the parent's
// frame worked out on the spot. Without a parent there is no rect to place in, and the Transform
// keeps its position.
void RectTransform::ApplyToTransform() {
    const GameObject* parent = gameObject().parent();
    if (!parent) return;
    const UIFrame pf = UILayout::FrameOf(*parent);
    const glm::vec2 ap = EffectiveAnchoredPosition();
    _anchoredPosition = ap;
    const auto p = UILayout::Place(*this, pf.rect, ap);
    const float z = transform().localPosition().z;
    transform().SetLocalPosition(glm::vec3(p.pivotPosition, z));
    _written = p.pivotPosition;
}

// Computed on each call by walking up to the canvas, so it reflects anchor changes made this
// frame. Keep the result in a local when it is needed several times.
Rect RectTransform::rect() const {
    return UILayout::FrameOf(gameObject()).rect;
}
glm::mat3 RectTransform::localToCanvasMatrix() const {
    return UILayout::FrameOf(gameObject()).toCanvas;
}

namespace {
// Goes round the rect starting at its minimum corner, so neighbours in the array share an edge.
// `scale` is 1 for canvas units or the pixels per unit for screen pixels.
std::array<glm::vec2, 4> Corners(const UIFrame& f, float scale) {
    const Rect& r = f.rect;
    const glm::vec2 local[4] = {
        {r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    std::array<glm::vec2, 4> out;
    for (int i = 0; i < 4; ++i) out[i] = glm::vec2(f.toCanvas * glm::vec3(local[i], 1)) * scale;
    return out;
}
// The upright box around the corners; a square of side 10 turned by 45 degrees gives a box about
// 14.1 wide.
Rect Bounds(const std::array<glm::vec2, 4>& c) {
    glm::vec2 lo = c[0], hi = c[0];
    for (auto& p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}
// Leaves `inv` alone when it returns false, so callers must check the result before they use the
// matrix.
bool InverseOf(const glm::mat3& m, glm::mat3& inv) {
    const float det = glm::determinant(m);
    if (!std::isfinite(det) || std::fabs(det) < 1e-12f) return false;  // scaled to nothing or edge-on
    inv = glm::inverse(m);
    return true;
}
}  // namespace

Rect RectTransform::canvasRect() const {
    return Bounds(Corners(UILayout::FrameOf(gameObject()), 1.0f));
}

std::array<glm::vec2, 4> RectTransform::GetScreenCorners() const {
    return Corners(UILayout::FrameOf(gameObject()), UILayout::PixelsPerUnit(gameObject()));
}

Rect RectTransform::screenRect() const {
    return Bounds(GetScreenCorners());
}

// Pixels become canvas units first and then local ones: at a scale factor of 2, the point (400,
// 200) is (200, 100) on the canvas before the inverse is applied. On false, `local` is not
// written.
bool RectTransform::ScreenPointToLocalPoint(glm::vec2 screenPoint, glm::vec2& local) const {
    const UIFrame f = UILayout::FrameOf(gameObject());
    glm::mat3 inv;
    if (!InverseOf(f.toCanvas, inv)) return false;
    local = glm::vec2(inv * glm::vec3(screenPoint / UILayout::PixelsPerUnit(gameObject()), 1));
    return true;
}

// Tested in the element's own space, so a turned element is hit on its real shape and not on the
// larger upright box that screenRect() gives.
bool RectTransform::ContainsScreenPoint(glm::vec2 screenPoint) const {
    glm::vec2 local;
    return ScreenPointToLocalPoint(screenPoint, local) && rect().Contains(local);
}

int RectTransform::GetSiblingIndex() const {
    return transform().GetSiblingIndex();
}

namespace {

// What a layout or a draw list was made from besides the change counts: the canvases' own settings, which
// are plain members, and the screen.
struct CanvasState {
    const Canvas* canvas;
    bool root, shown, overrideSorting;
    int sortingOrder;
    // Stands for the reference resolution, the match value and the constant factor, which matter
    // only through it. scaleFactor() does not return NaN, which would make the state unequal to
    // itself and defeat the caching.
    float scale;
    friend bool operator==(const CanvasState&, const CanvasState&) = default;
};

CanvasState StateOf(const Canvas& c) {
    return {&c, c.isRootCanvas(), c.isActiveAndEnabled(), c.overrideSorting, c.sortingOrder, c.scaleFactor()};
}

// Remembers what a kept result was made from. Each cache pairs its stamp with one of the UIChanges
// counts: Matches() tells whether the result still holds, and Take() records the present state
// after a rebuild. It starts invalid, so the first question leads to a build.
struct UIStamp {
    const World* world = nullptr;
    std::uint64_t count = 0;
    glm::ivec2 screen{0};
    std::vector<CanvasState> canvases;
    bool valid = false;

    bool Matches(const World& w, std::uint64_t now) const {
        if (!valid || world != &w || count != now || screen != glm::ivec2(Screen::width(), Screen::height()))
            return false;
        // Walks the registry and the recorded list side by side, counting this world's canvases
        // alone. An extra canvas runs past the recorded end, a changed or reordered one differs at
        // its place, and a missing one leaves i short of the size.
        std::size_t i = 0;
        for (const Canvas* c : Canvas::all()) {
            if (&c->world() != &w) continue;
            if (i == canvases.size() || !(canvases[i] == StateOf(*c))) return false;
            ++i;
        }
        return i == canvases.size();
    }
    void Take(const World& w, std::uint64_t now) {
        world = &w;
        count = now;
        screen = glm::ivec2(Screen::width(), Screen::height());
        canvases.clear();
        for (const Canvas* c : Canvas::all())
            if (&c->world() == &w) canvases.push_back(StateOf(*c));
        valid = true;
    }
};

}  // namespace

// Three outcomes: nothing changed and nothing is written, some elements moved and only those are
// placed, or all root canvases of the world are laid out. There is one stamp, so switching between
// worlds leads to a full pass each time.
void LayoutCanvases(World& world) {
    // Laying out again what did not change writes the same positions: skip it.
    static UIStamp laidOut;
    std::vector<const Transform*> moved;
    // Takes the list away before placing, because the placements add to UIChanges::moved
    // themselves and would otherwise change the list while it is being walked.
    moved.swap(UIChanges::moved);
    if (laidOut.Matches(world, UIChanges::layout) && UILayout::ApplyMoved(world, moved)) {
        UIChanges::moved.clear();  // the pass's own writes
        return;
    }
    for (Canvas* c : Canvas::all()) {
        // Nested canvases are skipped, since Apply reaches them as children of their root.
        if (&c->world() != &world || !c->isRootCanvas()) continue;
        const float s = c->scaleFactor();
        Transform& t = c->transform();
        // The root's Transform carries the scale to pixels, so world positions below it come out
        // in screen pixels. Frames start from RootFrame and do not read it, which is why the scale
        // is not applied twice.
        t.SetLocalPosition(glm::vec3(0));
        t.SetLocalRotation(glm::quat(1, 0, 0, 0));
        t.SetLocalScale(glm::vec3(s, s, 1));
        UILayout::Apply(c->gameObject(), UILayout::RootFrame(*c));
    }
    // Taken after the writes, so that any change they count is already in the stamp and does not
    // set off another full pass next frame.
    laidOut.Take(world, UIChanges::layout);
    UIChanges::moved.clear();
}

// ---------------------------------------------------------------------------------------------------------
// Materials and graphics

Graphic::~Graphic() {
    UIChanges::Shown();
}

namespace {
// An id is the index of its name in `names`; entries are not removed, so an id stays good for the
// whole run.
struct PropertyTable {
    std::vector<std::string> names;
    std::map<std::string, int> ids;
};
PropertyTable& Properties() {
    static PropertyTable table;
    return table;
}
}  // namespace

// The first name asked for gets 0, the next new one 1, and a known name gets its old id. The name
// is appended only when the map took a new entry, which keeps the two containers in step.
int Material::PropertyToID(const std::string& propertyName) {
    PropertyTable& t = Properties();
    auto [it, added] = t.ids.try_emplace(propertyName, int(t.names.size()));
    if (added) t.names.push_back(propertyName);
    return it->second;
}

const std::string& Material::PropertyName(int id) {
    static const std::string none;
    const PropertyTable& t = Properties();
    return (id >= 0 && id < int(t.names.size())) ? t.names[std::size_t(id)] : none;
}

// A colour that was not set reads as opaque white, which changes nothing when multiplied in.
Color Material::GetColor(const std::string& propertyName) const {
    auto it = _colors.find(propertyName);
    return it == _colors.end() ? Color(1, 1, 1, 1) : it->second;
}

void Image::SetFillAmount(float amount) {
    // Infinity counts as 0 here like NaN, not as a full image; only finite values are clamped.
    _fillAmount = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
}

// ---------------------------------------------------------------------------------------------------------
// Selectable and Button

void Selectable::SetInteractable(bool value) {
    _interactable = value;
    // Drops the press, so the control does not come back looking pressed. Whether the pointer is
    // inside is kept, so it can return straight to Highlighted.
    if (!value) _pointerDown = false;
    RefreshTint();
}

bool Selectable::IsInteractable() const {
    return _interactable && isActiveAndEnabled();
}

// The order of the tests is the priority. A pressed control stays Pressed when the pointer slides
// off it, because only release, disabling or losing interactability clears the press.
SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (_pointerDown) return SelectionState::Pressed;
    if (_pointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

// Falls back to a Graphic on the same object when no target is set or the target is gone.
Graphic* Selectable::TargetGraphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return GetComponent<Graphic>();
}

void Selectable::RefreshTint() {
    if (transition != Transition::ColorTint) return;
    Graphic* g = TargetGraphic();
    if (!g) return;
    Color c = colors.normalColor;
    switch (currentSelectionState()) {
        case SelectionState::Disabled:
            c = colors.disabledColor;
            break;
        case SelectionState::Pressed:
            c = colors.pressedColor;
            break;
        case SelectionState::Highlighted:
            c = colors.highlightedColor;
            break;
        case SelectionState::Normal:
            break;
    }
    // A multiplier above 1 brightens up to the limit: 0.8 times 2 is held at 1. Alpha is
    // multiplied and clamped like the other channels.
    g->SetTint(glm::clamp(c * colors.colorMultiplier, Color(0), Color(1)));
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    _pointerDown = true;
    RefreshTint();
}

// No check for interactability: a control switched off during the press must still let go of it.
void Selectable::OnPointerUp(PointerEventData&) {
    _pointerDown = false;
    RefreshTint();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    _pointerInside = true;
    RefreshTint();
}

void Selectable::OnPointerExit(PointerEventData&) {
    _pointerInside = false;
    RefreshTint();
}

void Selectable::OnEnable() {
    RefreshTint();
}

void Selectable::OnDisable() {
    // Event delivery skips disabled components, so the release and exit that would clear these
    // flags may not arrive. OnEnable then tints from a clean state.
    _pointerDown = false;
    _pointerInside = false;
}

void Button::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    // Remembered for the click, which needs the button to be interactable both at press and at
    // release. A button enabled while the pointer is held down does not fire.
    _pressedInteractable = IsInteractable();
}

void Button::OnPointerClick(PointerEventData&) {
    const bool pressedHere = _pressedInteractable;
    // Used up before the callbacks run, so each click needs a press of its own.
    _pressedInteractable = false;
    if (!pressedHere || !IsInteractable()) return;
    onClick.Invoke();
}

EventTrigger::Entry& EventTrigger::GetOrAddEntry(EventTriggerType type) {
    for (auto& e : entries)
        if (e.eventID == type) return e;
    entries.push_back(Entry{type, {}});
    return entries.back();
}

void EventTrigger::Raise(EventTriggerType type, const PointerEventData& data) {
    // Indices, not iterators: a callback may add entries.
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].eventID == type) {
            // A copy, because a callback that adds entries can move the stored one while it is
            // running. Entries of the same type added that way are reached by this loop too.
            const Event<const PointerEventData&> callback = entries[i].callback;
            callback.Invoke(data);
        }
}

// ---------------------------------------------------------------------------------------------------------
// Draw order and hit testing

namespace {

// Walks a canvas depth first, a parent before its children and siblings in order, so later items
// lie on top. Each frame is derived once from the parent's, which avoids climbing to the root for
// each element.
struct Collector {
    std::vector<UIDrawItem>& out;
    float scale;
    bool hitTargetsOnly;

    // `frame` is the node's own frame, not its parent's.
    void Visit(GameObject& node, const UIFrame& frame, Canvas* canvas, int order) {
        // An inactive object hides everything below it, and so does a disabled canvas just after.
        if (!node.activeSelf()) return;
        if (auto* c = node.GetComponent<Canvas>()) {
            if (!c->enabled()) return;
            if (c != canvas) {
                // A nested canvas inherits the order around it unless it overrides it: under a
                // root of order 0, a nested canvas set to 5 without the override stays at 0, and
                // with it, its whole subtree sorts at 5.
                if (c->overrideSorting || !canvas) order = c->sortingOrder;
                canvas = c;
            }
        }
        // An object without a RectTransform draws nothing itself, but its children are still
        // visited.
        if (auto* rt = node.GetComponent<RectTransform>())
            for (auto& c : node.components())
                if (auto* g = ComponentCast<Graphic>(c.get());
                    g && g->enabled() && (g->raycastTarget || !hitTargetsOnly))
                    out.push_back({g, rt, canvas, frame.rect, frame.toCanvas, scale, order});
        for (auto& child : node.children()) Visit(*child, UILayout::ChildFrame(*child, frame), canvas, order);
    }
};

void CollectInto(World& world, std::vector<UIDrawItem>& items, bool hitTargetsOnly = false) {
    items.clear();
    if (Canvas::all().empty()) return;
    // The registry, not a scene walk: the UI pass must not cost a visit of every 3D object each frame.
    for (Canvas* c : Canvas::all()) {
        if (&c->world() != &world || !c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        Collector collect{items, c->scaleFactor(), hitTargetsOnly};
        collect.Visit(c->gameObject(), UILayout::RootFrame(*c), c, c->sortingOrder);
    }
    // Stable, so items of equal order keep the order of the walk; among root canvases of equal
    // order, the one created later ends up on top.
    std::stable_sort(items.begin(), items.end(), [](const UIDrawItem& a, const UIDrawItem& b) {
        return a.sortingOrder < b.sortingOrder;
    });
}

// The draw list of the last world asked for, kept while nothing in the UI changed.
struct DrawList {
    UIStamp stamp;
    std::vector<UIDrawItem> items;

    void Refresh(World& world) {
        if (stamp.Matches(world, UIChanges::look)) return;
        CollectInto(world, items);
        stamp.Take(world, UIChanges::look);
    }
};

// Hands out the list without refreshing it, so HitList can see whether it is current without
// causing a build.
DrawList& KeptDrawList() {
    static DrawList list;
    return list;
}

DrawList& CurrentDrawList(World& world) {
    DrawList& list = KeptDrawList();
    list.Refresh(world);
    return list;
}

// The elements that take the pointer, bottom first. Kept while no change reaches them: a spinning icon
// redraws every frame but moves no hit target.
struct HitList {
    // The inverse matrix is worked out once per rebuild, so testing a point costs one matrix
    // product per target.
    struct Target {
        GameObject* object;
        Rect localRect;
        glm::mat3 inverse;
        float scaleFactor;
    };
    UIStamp stamp;
    std::vector<Target> targets;
    std::vector<UIDrawItem> collected;
    // Callers can compare it with an earlier value: as long as it is the same, the same point
    // gives the same hit.
    std::uint64_t version = 0;  // rebuilds so far

    // From the draw list while it is current; otherwise (a run that draws nothing, or changes since the
    // last frame drawn) only the targets are collected: stable sorting keeps their order the same.
    const std::vector<UIDrawItem>& Items(World& world) {
        const DrawList& drawn = KeptDrawList();
        if (drawn.stamp.Matches(world, UIChanges::look)) return drawn.items;
        CollectInto(world, collected, true);
        return collected;
    }

    void Refresh(World& world) {
        if (stamp.Matches(world, UIChanges::hits)) return;
        targets.clear();
        for (const UIDrawItem& item : Items(world)) {
            // The draw list also holds graphics that do not take the pointer, so they are filtered
            // here whichever list was used.
            if (!item.graphic->raycastTarget) continue;
            item.graphic->transform().MarkAboveHitTarget();
            glm::mat3 inverse;
            // Elements scaled to nothing or seen edge-on have no area to hit and are left out.
            if (InverseOf(item.toCanvas, inverse))
                targets.push_back({&item.graphic->gameObject(), item.localRect, inverse, item.scaleFactor});
        }
        stamp.Take(world, UIChanges::hits);
        ++version;
    }
};

HitList& CurrentHitList(World& world) {
    static HitList list;
    list.Refresh(world);
    return list;
}

}  // namespace

// Returns a copy, so the caller's list is not touched when the kept one is rebuilt.
std::vector<UIDrawItem> CollectUIDrawItems(World& world) {
    return CurrentDrawList(world).items;
}

// Targets are kept bottom first, so walking backwards puts the topmost object first. An object
// with several hit graphics appears once for each.
std::vector<GameObject*> EventSystem::RaycastAll(World& world, glm::vec2 screenPoint) const {
    std::vector<GameObject*> hits;
    const HitList& list = CurrentHitList(world);
    for (auto it = list.targets.rbegin(); it != list.targets.rend(); ++it) {
        const glm::vec2 local(it->inverse * glm::vec3(screenPoint / it->scaleFactor, 1));
        if (it->localRect.Contains(local)) hits.push_back(it->object);
    }
    return hits;
}

// Brings the list up to date first, so asking may itself raise the number.
std::uint64_t EventSystem::HitTestVersion(World& world) const {
    return CurrentHitList(world).version;
}

// Stops at the first target from the top and builds no list, which makes it the cheaper choice
// when one object is enough.
GameObject* EventSystem::RaycastTopmost(World& world, glm::vec2 screenPoint) const {
    const HitList& list = CurrentHitList(world);
    for (auto it = list.targets.rbegin(); it != list.targets.rend(); ++it)
        if (it->localRect.Contains(glm::vec2(it->inverse * glm::vec3(screenPoint / it->scaleFactor, 1))))
            return it->object;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------------------
// Event delivery

namespace {

template <class Handler>
bool Handles(const Component& c) {
    if (!ComponentCast<Handler>(const_cast<Component*>(&c))) return false;
    const Behaviour* b = c.asBehaviour();
    // Components that are not Behaviours have no enabled state and count as ready.
    return !b || b->isActiveAndEnabled();
}

template <class Handler>
GameObject* FindHandler(GameObject* from) {
    // The nearest object that handles the event wins, starting with `from` itself. Inactive
    // objects are passed over, but the climb goes on above them. A null start gives null.
    for (GameObject* o = from; o; o = o->parent()) {
        if (!o->activeInHierarchy()) continue;
        for (auto& c : o->components())
            if (Handles<Handler>(*c)) return o;
    }
    return nullptr;
}

template <class Handler, class Call>
void Execute(GameObject* target, Call call) {
    if (!target || !target->activeInHierarchy()) return;
    // Handlers may add components or deactivate objects; work on a snapshot and re-check each one.
    std::vector<Ref<Component>> handlers;
    for (auto& c : target->components())
        if (Handles<Handler>(*c)) handlers.emplace_back(c.get());
    // Components added by a handler are not in the snapshot, so they wait for the next event.
    for (auto& ref : handlers)
        if (Component* c = ref.get(); c && Handles<Handler>(*c)) call(*ComponentCast<Handler>(c));
}

// The event goes to one object, the nearest that handles it, and does not climb further. The
// return value tells the caller who took it, or null.
template <class Handler, class Call>
GameObject* ExecuteHierarchy(GameObject* from, Call call) {
    GameObject* target = FindHandler<Handler>(from);
    Execute<Handler>(target, call);
    return target;
}

// Leaf first, root last; empty for null, which lets SetHover treat "nothing hovered" like any
// other case.
std::vector<GameObject*> Chain(GameObject* leaf) {
    std::vector<GameObject*> chain;
    for (GameObject* o = leaf; o; o = o->parent()) chain.push_back(o);
    return chain;
}

}  // namespace

EventSystem* EventSystem::current() {
    static EventSystem system;
    return &system;
}

// Forgets press and hover without sending release or exit events.
void EventSystem::Reset() {
    _data = PointerEventData{};
    _lastHit.reset();
    _lastHitFrame = -1;
    _world = nullptr;
    _frame = -1;
}

bool EventSystem::IsPointerOverGameObject(int) {
    if (!enabled) return false;
    World* world = World::Current();
    if (!world) return false;
    // Process() has already run this frame, so its result is reused and all callers in the frame
    // get the same answer.
    if (_world == world && _lastHitFrame == world->time().frameCount) {
        // Frames without pointer activity hit test only when asked, at the pointer of the frame's start.
        if (_hitPending) {
            _hitPending = false;
            _lastHit = RaycastTopmost(*world, _data.position);
        }
        return static_cast<bool>(_lastHit);
    }
    // Before Process() in a frame there is no stored hit yet, so this tests at the live pointer
    // position.
    return Canvas::all().empty() ? false : RaycastTopmost(*world, Input::mousePosition()) != nullptr;
}

// Sends events only for the parts of the two parent chains that differ. Going from C to D, both
// children of B, C gets the exit and D the enter, while B and everything above it hear nothing.
void EventSystem::SetHover(GameObject* hit) {
    GameObject* old = _data.pointerEnter.get();
    if (old == hit) return;
    const std::vector<GameObject*> now = Chain(hit);
    const std::vector<GameObject*> before = Chain(old);
    // Set before the events go out, so handlers already see the new object in the data.
    _data.pointerEnter = hit;
    for (GameObject* o : before) {
        if (std::find(now.begin(), now.end(), o) != now.end()) break;
        Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(_data); });
    }
    for (GameObject* o : now) {
        if (std::find(before.begin(), before.end(), o) != before.end()) break;
        Execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(_data); });
    }
}

// Runs once per frame in a fixed order: layout, hit test, press or drag, release, hover. Layout
// must come first, so that the hit test sees this frame's positions.
void EventSystem::Process(World& world) {
    const long long frame = world.time().frameCount;
    // Another world, or a new one in the same place: press and hover state belong to the old one.
    if (_world != &world || frame <= _frame) {
        _data = PointerEventData{};
        _lastHit.reset();
    }
    _world = &world;
    _frame = frame;
    // Recorded before the early returns, so IsPointerOverGameObject() answers from the stored
    // empty hit when there is no canvas.
    _lastHitFrame = frame;
    _lastHit.reset();
    _hitPending = false;
    if (Canvas::all().empty()) return;
    // Before the `enabled` test: switching events off must not stop the UI from being laid out.
    LayoutCanvases(world);
    if (!enabled) return;

    const glm::vec2 pos = Input::mousePosition();
    const bool down = Input::GetMouseButtonDown(0);
    const bool held = Input::GetMouseButton(0);
    const bool up = Input::GetMouseButtonUp(0);
    _data.position = pos;
    _data.delta = Input::mouseDelta();
    _data.used = false;
    if (!down && !held && !up) {
        // Nothing to deliver: a touch pointer that does not touch hovers nothing.
        _hitPending = true;
        _data.pointerCurrentRaycast.reset();
        SetHover(nullptr);
        return;
    }
    GameObject* hit = RaycastTopmost(world, pos);
    _lastHit = hit;
    _data.pointerCurrentRaycast = hit;

    if (down) {
        SetHover(hit);
        _data.pressPosition = pos;
        _data.eligibleForClick = true;
        _data.dragging = false;
        GameObject* pressed = ExecuteHierarchy<IPointerDownHandler>(
            hit, [&](IPointerDownHandler& h) { h.OnPointerDown(_data); });
        // An object that handles only clicks must still be remembered as pressed, or the release
        // could not be matched to it.
        if (!pressed) pressed = FindHandler<IPointerClickHandler>(hit);
        _data.pointerPress = pressed;
        // Looked up separately, so a press can belong to a button while the drag belongs to a
        // scrolling parent above it.
        _data.pointerDrag = FindHandler<IDragHandler>(hit);
    } else if (held) {
        SetHover(hit);
        GameObject* drag = _data.pointerDrag.get();
        // Measured from where the press began, so small jitter does not start a drag. Once
        // started, the drag goes on even if the pointer returns to that point.
        if (drag && !_data.dragging && glm::distance(pos, _data.pressPosition) >= pixelDragThreshold) {
            Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(_data); });
            _data.dragging = true;
            // When another object takes over the drag, the press no longer counts as a click; an
            // object that is itself dragged can still be clicked.
            if (drag != _data.pointerPress.get()) _data.eligibleForClick = false;
        }
        if (drag && _data.dragging && _data.delta != glm::vec2(0))
            Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(_data); });
    }

    // Not an else branch: a quick tap can go down and up within one frame and must get both
    // events.
    if (up) {
        GameObject* pressed = _data.pointerPress.get();
        // Goes to the object that was pressed, wherever the pointer is now, so it can end its
        // pressed state.
        Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(_data); });
        // A click needs the release to lead to the pressed object. Releasing over a button's label
        // still counts, since the search climbs from the label to the button; releasing elsewhere
        // does not.
        if (pressed && _data.eligibleForClick && FindHandler<IPointerClickHandler>(hit) == pressed) {
            ++_data.clickCount;
            Execute<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(_data); });
        }
        if (_data.dragging)
            Execute<IEndDragHandler>(_data.pointerDrag.get(),
                                     [&](IEndDragHandler& h) { h.OnEndDrag(_data); });
        _data.pointerPress.reset();
        _data.pointerDrag.reset();
        _data.dragging = false;
        _data.eligibleForClick = false;
    }
    // A touch pointer only hovers while it touches.
    if (!held) SetHover(nullptr);
}

// ---------------------------------------------------------------------------------------------------------
// Data helpers

namespace {

// A missing member is fine and leaves `out` as it was, so callers fill it with the current value
// first. False means the member is present but bad, with the reason in `error`.
bool ReadVec2(const nlohmann::json& data, const char* member, glm::vec2& out, std::string& error) {
    if (!data.contains(member)) return true;
    const auto& v = data[member];
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
        error = std::string(member) + ": expected [x, y]";
        return false;
    }
    out = glm::vec2(v[0].get<float>(), v[1].get<float>());
    // JSON can hold numbers beyond the range of float, which turn infinite in the conversion.
    if (!std::isfinite(out.x) || !std::isfinite(out.y)) {
        error = std::string(member) + ": not a finite number";
        return false;
    }
    return true;
}

}  // namespace

// Returns an empty string on success. Everything is read into locals first, so an error in one
// member leaves the whole rect unchanged.
std::string ApplyRectJson(RectTransform& rect, const nlohmann::json& data) {
    if (!data.is_object()) return "expected an object";
    glm::vec2 aMin = rect.anchorMin, aMax = rect.anchorMax, pivot = rect.pivot, size = rect.sizeDelta;
    glm::vec2 pos = rect.anchoredPosition();
    std::string error;
    if (!ReadVec2(data, "anchorMin", aMin, error) || !ReadVec2(data, "anchorMax", aMax, error) ||
        !ReadVec2(data, "pivot", pivot, error) || !ReadVec2(data, "sizeDelta", size, error) ||
        !ReadVec2(data, "anchoredPosition", pos, error))
        return error;
    rect.anchorMin = aMin;
    rect.anchorMax = aMax;
    rect.pivot = pivot;
    rect.sizeDelta = size;
    // Last, because it places the element and needs the new anchors, pivot and size.
    rect.SetAnchoredPosition(pos);
    return {};
}

// Like ApplyRectJson, it checks all members before the first assignment and returns an empty
// string on success.
std::string ApplyGraphicJson(Graphic& graphic, const nlohmann::json& data) {
    if (!data.is_object()) return "expected an object";
    Color color = graphic.color;
    if (data.contains("color")) {
        const auto& c = data["color"];
        if (c.is_string()) {
            // A colour with negative channels cannot come from hex digits, so getting it back
            // means the text did not parse.
            const Color bad(-1);
            color = ParseHexColor(c.get<std::string>().c_str(), bad);
            if (color == bad) return "color: expected \"#RRGGBB\" or \"#RRGGBBAA\"";
        } else if (c.is_array() && (c.size() == 3 || c.size() == 4) &&
                   std::all_of(c.begin(), c.end(), [](const nlohmann::json& x) { return x.is_number(); })) {
            // Three numbers mean an opaque colour: [1, 0.5, 0] gets alpha 1.
            color = Color(c[0].get<float>(), c[1].get<float>(), c[2].get<float>(),
                          c.size() == 4 ? c[3].get<float>() : 1.0f);
        } else {
            return "color: expected \"#RRGGBB[AA]\" or [r, g, b, a]";
        }
    }
    if (data.contains("raycastTarget") && !data["raycastTarget"].is_boolean())
        return "raycastTarget: expected true or false";
    graphic.color = color;
    if (data.contains("raycastTarget")) graphic.raycastTarget = data["raycastTarget"].get<bool>();
    return {};
}

}  // namespace engine
