// The debug console overlay, drawn with the engine's own UI on a canvas above the game's.
#include "platform/debug_console.h"

#include "platform/color.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace engine {
namespace {

// Shows a list of named actions as buttons over the game. The options and the on/off flag are
// static and outlive any world, while the overlay object belongs to the current world and is
// created by EnsureOverlay only when the flag is on. The overlay's Awake adds the button that
// toggles the list; Open builds one row per option, and pressing a row closes the list and then
// runs its action. Callbacks hold a Ref to the overlay, so they do nothing to one that is gone.
std::vector<DebugOption>& Options() {
    static std::vector<DebugOption> options;
    return options;
}
bool& Enabled() {
    static bool on = false;
    return on;
}

GameObject* FindOverlay(World& world) {
    // Only the persistent scene is searched, which is why EnsureOverlay must hand its root to
    // DontDestroyOnLoad. An overlay already marked for destruction does not count, so switching
    // the console off and on again at once still creates a new one.
    for (const auto& root : world.persistentScene().roots())
        if (root->name == DebugConsole::kObjectName && !root->IsDestroyRequested()) return root.get();
    return nullptr;
}

RectTransform& Node(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 at,
                    glm::vec2 size) {
    auto& rect = GameObject::Create(name, &parent.transform()).AddComponent<RectTransform>();
    // Anchor and pivot are the same point, so `at` is the distance between matching points of
    // parent and child: with {0, 1} it runs from the parent's top left corner to the child's.
    rect.anchorMin = rect.anchorMax = rect.pivot = anchor;
    rect.sizeDelta = size;
    rect.SetAnchoredPosition(at);
    return rect;
}

Button& LabelledButton(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 at,
                       glm::vec2 size, const char* colour, const std::string& label,
                       std::function<void()> onClick) {
    RectTransform& rect = Node(parent, name, anchor, at, size);
    auto& image = rect.gameObject().AddComponent<Image>();
    image.color = ParseHexColor(colour);
    image.sprite = "rounded";
    image.cornerRadius = 20;
    auto& textRect = Node(rect.gameObject(), "Label", {0.5f, 0.5f}, {0, 0}, {0, 0});
    textRect.Stretch();
    auto& text = textRect.gameObject().AddComponent<Text>();
    text.text = label;
    text.fontSize = 40;
    text.resizeTextForBestFit = true;
    text.resizeTextMinSize = 20;
    text.resizeTextMaxSize = 40;
    text.SetBold(true);
    auto& button = rect.gameObject().AddComponent<Button>();
    button.onClick.Add(std::move(onClick));
    return button;
}

}  // namespace

void DebugConsole::SetOptions(std::vector<DebugOption> options) {
    Options() = std::move(options);
}

const std::vector<DebugOption>& DebugConsole::options() {
    return Options();
}

void DebugConsole::SetEnabled(bool enabled) {
    // Set before EnsureOverlay, which checks it. Without a current world the flag is still kept,
    // and a later EnsureOverlay call acts on it.
    Enabled() = enabled;
    World* world = World::Current();
    if (!world) return;
    if (enabled)
        EnsureOverlay();
    else if (GameObject* overlay = FindOverlay(*world))
        Destroy(overlay);
}

bool DebugConsole::enabled() {
    return Enabled();
}

void DebugConsole::EnsureOverlay() {
    World* world = World::Current();
    if (!world || !Enabled() || FindOverlay(*world)) return;
    GameObject& root = GameObject::Create(kObjectName);
    world->DontDestroyOnLoad(root);
    auto& canvas = root.AddComponent<Canvas>();
    canvas.referenceResolution = {1080, 1920};
    canvas.matchWidthOrHeight = 0;
    canvas.sortingOrder = 100;  // above the game and its prompts: a tester can always reach it
    root.AddComponent<DebugConsoleOverlay>();
}

void DebugConsoleOverlay::Awake() {
    Ref<DebugConsoleOverlay> self(this);
    LabelledButton(gameObject(), "ConsoleButton", {0, 1}, {24, -440}, {200, 84}, "#5E35B1E6", "Console",
                   [self] {
                       if (DebugConsoleOverlay* o = self.get()) o->isOpen() ? o->Close() : o->Open();
                   });
}

bool DebugConsoleOverlay::isOpen() const {
    return static_cast<bool>(_list);
}

void DebugConsoleOverlay::Open() {
    if (_list) return;
    const auto& options = DebugConsole::options();
    const float rowHeight = 130;
    // One row more than there are options, for the close button. Three options give 220 + 130 * 4
    // = 740; the rows start at -150, -280 and -410, the close button spans -540 to -640, and 100
    // units stay free below it.
    const float height = 220 + rowHeight * static_cast<float>(options.size() + 1);
    RectTransform& panel = Node(gameObject(), "OptionList", {0.5f, 0.5f}, {0, 0}, {820, height});
    auto& background = panel.gameObject().AddComponent<Image>();
    background.color = ParseHexColor("#101820F2");
    background.sprite = "rounded";
    background.cornerRadius = 36;
    background.raycastTarget = true;
    auto& title =
        Node(panel.gameObject(), "Title", {0.5f, 1}, {0, -30}, {760, 90}).gameObject().AddComponent<Text>();
    title.text = "Debug console";
    title.fontSize = 54;
    title.SetBold(true);

    Ref<DebugConsoleOverlay> self(this);
    float y = -150;
    for (std::size_t i = 0; i < options.size(); ++i, y -= rowHeight) {
        // The option runs after the list closes, so an option that reloads the game meets no open list.
        LabelledButton(panel.gameObject(), "Option" + std::to_string(i), {0.5f, 1}, {0, y}, {720, 110},
                       "#2C4458", options[i].name, [self, i] {
                           if (DebugConsoleOverlay* o = self.get()) o->Close();
                           // The action is looked up by index at press time, while the label dates
                           // from when the list was opened. If the options were replaced by a
                           // shorter list meanwhile, the bounds check makes the press do nothing.
                           const auto& all = DebugConsole::options();
                           // A copy: the option may register new options while it runs.
                           std::function<void()> action = i < all.size() ? all[i].action : nullptr;
                           if (action) action();
                       });
    }
    LabelledButton(panel.gameObject(), "CloseButton", {0.5f, 1}, {0, y}, {360, 100}, "#F2A93B", "Close",
                   [self] {
                       if (DebugConsoleOverlay* o = self.get()) o->Close();
                   });
    // From here on isOpen reports true and a further Open returns early instead of stacking a
    // second panel.
    _list = &panel.gameObject();
}

void DebugConsoleOverlay::Close() {
    if (GameObject* list = _list.get()) Destroy(list);
    // Cleared at once, so isOpen is false and Open can build a new list without depending on when
    // the old panel is actually destroyed.
    _list = nullptr;
}

}  // namespace engine
