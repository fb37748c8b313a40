// Screen-space UI model: canvases, rect layout, graphics, buttons, event triggers and the event system.
// Nothing here draws; the renderer reads the visual state (colours, sprites, fill, rects) from it.
#pragma once

#include "platform/color.h"
#include "platform/event.h"
#include "platform/object.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class World;
class Canvas;
class Graphic;
class RectTransform;

// An axis-aligned rectangle: x, y is the bottom-left corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    bool Contains(glm::vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

enum class RenderMode { ScreenSpaceOverlay };

// The root of a UI tree. Canvas units follow the reference resolution; scaleFactor turns them into pixels.
// A root canvas covers the whole screen with its origin at the bottom left, and drives its own Transform
// (at the origin, scaled by scaleFactor) so that the world position of a UI object is its screen pixel.
// An input of layout or hit tests: reads as its value; a write that changes it counts as a UI change.
template <class T>
class UIValue {
public:
    UIValue(const T& value) : _value(value) {}  // NOLINT: reads and writes as a plain value
    UIValue(const UIValue&) = delete;
    UIValue& operator=(const T& value) {
        if (value != _value) {
            _value = value;
            UIChanges::Layout();
        }
        return *this;
    }
    UIValue& operator=(const UIValue& other) { return *this = other._value; }
    operator const T&() const { return _value; }
    const T& value() const { return _value; }
    auto operator[](int i) const { return _value[i]; }
    friend bool operator==(const UIValue& a, const T& b) { return a._value == b; }

private:
    T _value;
};

class Canvas : public Behaviour {
public:
    Canvas();
    ~Canvas() override;

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;          // higher draws above and is hit first
    bool overrideSorting = false;  // a nested canvas uses its own sortingOrder only when set

    // Scaling with the screen size: the scale blends, in log space, between matching the reference width
    // (0) and the reference height (1). With scaleWithScreenSize off, constantScaleFactor is used.
    bool scaleWithScreenSize = true;
    glm::vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f;
    float constantScaleFactor = 1.0f;

    float scaleFactor() const;
    glm::vec2 size() const;  // in canvas units
    bool isRootCanvas() const;
    Canvas* rootCanvas();

    // Every canvas that exists, in any world (for the event system and the renderer).
    static const std::vector<Canvas*>& all();
};

// The layout of a UI object inside its parent's rect, beside the object's Transform. The Transform's
// localScale and localRotation apply about the pivot (so scale tweens scale the UI). The Transform's
// localPosition is driven: after layout it holds the pivot's place in the parent; moving the Transform
// (a position tween, SetPosition) shifts anchoredPosition by the same amount.
class RectTransform : public Component {
public:
    RectTransform() { _makesUINode = true; }
    ~RectTransform() override;

    UIValue<glm::vec2> anchorMin{glm::vec2(0.5f, 0.5f)};
    UIValue<glm::vec2> anchorMax{glm::vec2(0.5f, 0.5f)};
    UIValue<glm::vec2> pivot{glm::vec2(0.5f, 0.5f)};
    UIValue<glm::vec2> sizeDelta{glm::vec2(100, 100)};

    glm::vec2 anchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 position);
    void SetSizeWithCurrentAnchors(bool horizontal, float size);
    void SetAnchors(glm::vec2 min, glm::vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Stretches over the whole parent rect with no margins.
    void Stretch();

    Rect rect() const;  // in its own local space: the pivot at the origin, canvas units
    glm::vec2 sizeInCanvas() const { return rect().size(); }
    glm::mat3 localToCanvasMatrix() const;  // 2D affine, local units to canvas units
    Rect canvasRect() const;                // bounds in canvas units, origin bottom-left
    Rect screenRect() const;                // bounds in screen pixels, origin bottom-left
    // Corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec2, 4> GetScreenCorners() const;
    bool ContainsScreenPoint(glm::vec2 screenPoint) const;
    bool ScreenPointToLocalPoint(glm::vec2 screenPoint, glm::vec2& local) const;
    int GetSiblingIndex() const;

    // Writes the layout into the Transform (the world does it each frame; call after changing a parent's
    // size when the Transform's world position is needed at once).
    void ApplyToTransform();

private:
    friend class EventSystem;
    friend struct UILayout;
    glm::vec2 EffectiveAnchoredPosition() const;
    void Touch() const;

    glm::vec2 _anchoredPosition{0};
    mutable glm::vec2 _written{0};  // the localPosition this component last wrote
    mutable bool _hasWritten = false;
};

// Named colour properties of a UI material ("_Color", gradient corners, …), read by the renderer.
class Material {
public:
    static int PropertyToID(const std::string& name);
    static const std::string& PropertyName(int id);

    bool HasProperty(const std::string& name) const { return _colors.count(name) > 0; }
    Color GetColor(const std::string& name) const;  // white when unset
    Color GetColor(int id) const { return GetColor(PropertyName(id)); }
    void SetColor(const std::string& name, Color color) { _colors[name] = color; }
    void SetColor(int id, Color color) { SetColor(PropertyName(id), color); }
    const std::map<std::string, Color>& colors() const { return _colors; }

private:
    std::map<std::string, Color> _colors;
};

// Anything the UI draws. A graphic is drawn and hit-tested through the RectTransform on its object.
// Hit testing ignores alpha: a fully transparent raycast target still takes the pointer, which is how
// invisible blockers work; turn raycastTarget off for pure decoration.
class Graphic : public Behaviour {
public:
    ~Graphic() override;
    bool takesPointer() const override { return raycastTarget; }

    Color color{1, 1, 1, 1};
    UIValue<bool> raycastTarget{true};

    // The tint laid over color by a button's transition; the renderer draws renderColor().
    Color tint() const { return _tint; }
    void SetTint(Color tint) { _tint = tint; }
    Color renderColor() const { return color * _tint; }
    RectTransform* rectTransform() const { return GetComponent<RectTransform>(); }
    Canvas* canvas() const { return GetComponentInParent<Canvas>(); }

private:
    Color _tint{1, 1, 1, 1};
};

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    std::string sprite;  // sprite or icon name, resolved by the renderer; empty draws a plain rect
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;  // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 bottom, 1 right…
    bool fillClockwise = true;
    bool preserveAspect = false;
    float cornerRadius = 0;  // canvas units
    Material material;

    float fillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);  // clamped to 0..1; NaN reads as 0

private:
    float _fillAmount = 1;
};

// A texture drawn as is, with a UV window (x, y, width, height in 0..1).
class RawImage : public Graphic {
public:
    std::string texture;
    Rect uvRect{0, 0, 1, 1};
};

// -- pointer events ---------------------------------------------------------------------------------------

struct PointerEventData {
    int pointerId = -1;  // the primary pointer
    int button = 0;
    glm::vec2 position{0};                  // screen pixels
    glm::vec2 delta{0};                     // since the previous frame
    glm::vec2 pressPosition{0};             // where the current press began
    Ref<GameObject> pointerCurrentRaycast;  // the topmost hit under the pointer
    Ref<GameObject> pointerPress;           // the object that took the press
    Ref<GameObject> pointerEnter;
    Ref<GameObject> pointerDrag;
    bool eligibleForClick = false;
    bool dragging = false;
    int clickCount = 0;
    bool used = false;
    void Use() { used = true; }
};

struct IEventSystemHandler {
    virtual ~IEventSystemHandler() = default;
};
struct IPointerDownHandler : virtual IEventSystemHandler {
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
struct IPointerUpHandler : virtual IEventSystemHandler {
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
struct IPointerClickHandler : virtual IEventSystemHandler {
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
struct IPointerEnterHandler : virtual IEventSystemHandler {
    virtual void OnPointerEnter(PointerEventData& data) = 0;
};
struct IPointerExitHandler : virtual IEventSystemHandler {
    virtual void OnPointerExit(PointerEventData& data) = 0;
};
struct IBeginDragHandler : virtual IEventSystemHandler {
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
struct IDragHandler : virtual IEventSystemHandler {
    virtual void OnDrag(PointerEventData& data) = 0;
};
struct IEndDragHandler : virtual IEventSystemHandler {
    virtual void OnEndDrag(PointerEventData& data) = 0;
};

// -- selectables and buttons -----------------------------------------------------------------------------

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
};

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };
enum class Transition { None, ColorTint };

// A UI control with an interactable state, tinting its target graphic by state (applied at once).
class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;  // the graphic on the same object when unset

    bool interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    bool IsInteractable() const;
    SelectionState currentSelectionState() const;
    Graphic* TargetGraphic() const;
    void RefreshTint();

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    bool isPointerDown() const { return _pointerDown; }

private:
    bool _interactable = true;
    bool _pointerDown = false;
    bool _pointerInside = false;
};

// A click is a press and a release over the same button, interactable at both.
class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;
    void OnPointerClick(PointerEventData& data) override;
    void OnPointerDown(PointerEventData& data) override;

private:
    bool _pressedInteractable = false;
};

enum class EventTriggerType {
    PointerEnter,
    PointerExit,
    PointerDown,
    PointerUp,
    PointerClick,
    Drag,
    BeginDrag,
    EndDrag,
};

// Callbacks per pointer event type. Several entries may share a type; each runs in list order.
class EventTrigger : public Behaviour,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        Event<const PointerEventData&> callback;
    };
    std::vector<Entry> entries;

    // The first entry of that type, created when missing.
    Entry& GetOrAddEntry(EventTriggerType type);

    void OnPointerDown(PointerEventData& data) override { Raise(EventTriggerType::PointerDown, data); }
    void OnPointerUp(PointerEventData& data) override { Raise(EventTriggerType::PointerUp, data); }
    void OnPointerClick(PointerEventData& data) override { Raise(EventTriggerType::PointerClick, data); }
    void OnPointerEnter(PointerEventData& data) override { Raise(EventTriggerType::PointerEnter, data); }
    void OnPointerExit(PointerEventData& data) override { Raise(EventTriggerType::PointerExit, data); }
    void OnBeginDrag(PointerEventData& data) override { Raise(EventTriggerType::BeginDrag, data); }
    void OnDrag(PointerEventData& data) override { Raise(EventTriggerType::Drag, data); }
    void OnEndDrag(PointerEventData& data) override { Raise(EventTriggerType::EndDrag, data); }

private:
    void Raise(EventTriggerType type, const PointerEventData& data);
};

// -- event system and draw order --------------------------------------------------------------------------

// One UI element as the renderer draws it and the event system hits it, in draw order.
struct UIDrawItem {
    Graphic* graphic = nullptr;
    RectTransform* rectTransform = nullptr;
    Canvas* canvas = nullptr;  // nearest canvas
    Rect localRect;            // the graphic's rect in its local space
    glm::mat3 toCanvas{1};     // local units to canvas units
    float scaleFactor = 1;     // canvas units to pixels (of the root canvas)
    int sortingOrder = 0;
};

// Every graphic of the enabled canvases of `world` that is drawn, bottom first: canvases by
// sortingOrder (ties in creation order), inside a canvas parents before children and siblings in order.
std::vector<UIDrawItem> CollectUIDrawItems(World& world);

// The process-wide event system: each frame, right after input is latched and before any Update, it hits
// the raycast-target graphics of the current world's canvases and delivers pointer events to the topmost
// hit, bubbling to the nearest ancestor that handles each event. Scenes need no object for it.
class EventSystem {
public:
    static EventSystem* current();  // never null

    bool enabled = true;  // off: no pointer events are delivered and nothing reads as over the UI
    float pixelDragThreshold = 10;

    // Whether the primary pointer is over a raycast-target UI element (where it was at the start of this
    // frame).
    bool IsPointerOverGameObject(int pointerId = -1);
    GameObject* RaycastTopmost(World& world, glm::vec2 screenPoint) const;
    std::vector<GameObject*> RaycastAll(World& world, glm::vec2 screenPoint) const;  // topmost first
    // Changes whenever what a press anywhere would hit may have changed: layout, active states, poses of
    // hit targets, the screen or a canvas. Brings the hit list up to date.
    std::uint64_t HitTestVersion(World& world) const;

    void Process(World& world);
    void Reset();  // forgets press, hover and drag state

private:
    void SetHover(GameObject* hit);
    PointerEventData _data;
    World* _world = nullptr;
    long long _frame = -1;
    Ref<GameObject> _lastHit;
    long long _lastHitFrame = -1;
    bool _hitPending = false;  // this frame's hit is not tested yet
};

// Lays out every RectTransform of the world's canvases into their Transforms (the world's UI pass).
void LayoutCanvases(World& world);

// -- data helpers -----------------------------------------------------------------------------------------

// Applies layout members of a JSON object: anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta (each
// [x, y]), and for graphics color ("#RRGGBB[AA]" or [r, g, b, a]). Returns an empty string or the first
// problem, naming the member; nothing is changed when the data is wrong.
std::string ApplyRectJson(RectTransform& rect, const nlohmann::json& data);
std::string ApplyGraphicJson(Graphic& graphic, const nlohmann::json& data);

}  // namespace engine
