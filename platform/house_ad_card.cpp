// HouseAdCard: layout, countdown and the events of a shown house ad.
#include "platform/house_ad_card.h"

#include "platform/text.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "platform/world.h"

#include <cmath>

namespace engine {
namespace {

// Above every game canvas.
constexpr int kCardSorting = 30000;
// A full card opened while a banner is up has the higher order, 30000 against 29000, so it covers
// the strip.
constexpr int kBannerSorting = 29000;

// Equal anchors pin a box of the given size to one point of the parent. Anchors {0, 0} and {1, 1}
// with a zero size make the node fill its parent, as the backdrop and the button labels do.
GameObject& Node(const std::string& name, Transform& parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                 glm::vec2 position, glm::vec2 size) {
    GameObject& o = GameObject::Create(name, &parent);
    auto& rect = o.AddComponent<RectTransform>();
    rect.SetAnchors(anchorMin, anchorMax);
    rect.sizeDelta = size;
    rect.SetAnchoredPosition(position);
    return o;
}

// The given size is the ceiling. Best fit may shrink the text to half of it, so a title asked for
// at 120 can go down to 60 to stay inside its box.
Text& Label(GameObject& o, const std::string& text, float size, Color color, bool bold = false) {
    auto& label = o.AddComponent<Text>();
    label.text = text;
    label.fontSize = size;
    label.color = color;
    label.SetBold(bold);
    label.resizeTextForBestFit = true;
    label.resizeTextMinSize = size * 0.5f;
    label.resizeTextMaxSize = size;
    return label;
}

// The shape and the caption both follow from the height: a button 150 high gets corners of radius
// 75, which round its ends fully, and a caption of at most 67.5.
Button& ButtonWithLabel(const std::string& name, Transform& parent, glm::vec2 anchor, glm::vec2 position,
                        glm::vec2 size, const std::string& caption, Color fill, Color ink) {
    GameObject& o = Node(name, parent, anchor, anchor, position, size);
    auto& image = o.AddComponent<Image>();
    image.color = fill;
    image.cornerRadius = size.y * 0.5f;
    auto& button = o.AddComponent<Button>();
    GameObject& text = Node("Label", o.transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Label(text, caption, size.y * 0.45f, ink, true);
    return button;
}

}  // namespace

// The format, the callback and the duration are set before the tree is built, because Build reads
// the format and ends by writing the first countdown text. The callback may be empty; each use
// tests it first.
HouseAdCard& HouseAdCard::Open(const HouseCreative& creative, AdFormat format, Emit emit) {
    GameObject& root = GameObject::Create(format == AdFormat::Banner ? "HouseAdBanner" : "HouseAdCard");
    root.world().DontDestroyOnLoad(root);
    auto& canvas = root.AddComponent<Canvas>();
    canvas.sortingOrder = format == AdFormat::Banner ? kBannerSorting : kCardSorting;
    auto& card = root.AddComponent<HouseAdCard>();
    card._format = format;
    card._emit = std::move(emit);
    card._remaining = creative.duration;
    if (format == AdFormat::Banner)
        card.BuildBanner(creative);
    else
        card.Build(creative);
    return card;
}

void HouseAdCard::Build(const HouseCreative& c) {
    Transform& root = transform();
    GameObject& back = Node("Backdrop", root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    back.AddComponent<Image>().color = c.background;
    // A tap on the ad itself is a click on it; the buttons above take their own taps.
    back.AddComponent<Button>().onClick.Add([this] {
        // The latch limits a full card to one Clicked event however often it is tapped. A banner
        // has no such latch and reports each tap.
        if (_clicked || !_emit) return;
        _clicked = true;
        _emit(AdEventKind::Clicked);
    });

    Label(Node("Tag", root, {0, 1}, {0, 1}, {190, -70}, {320, 60}), "Ad \xC2\xB7 " + c.network, 34,
          c.foreground);
    Label(Node("Title", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 520}, {960, 160}), c.title, 120, c.foreground,
          true);
    Label(Node("Text", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 370}, {960, 100}), c.text, 58, c.foreground);

    GameObject& disk = Node("Art", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -20}, {520, 520});
    auto& diskImage = disk.AddComponent<Image>();
    diskImage.color = c.accent;
    // Half of the side, 520 / 2, turns the square into a disk. The inner disk of 340 in the
    // background colour then leaves a ring (520 - 340) / 2 = 90 wide.
    diskImage.cornerRadius = 260;
    GameObject& inner = Node("ArtInner", disk.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {340, 340});
    auto& innerImage = inner.AddComponent<Image>();
    innerImage.color = c.background;
    innerImage.cornerRadius = 170;
    Label(Node("ArtText", inner.transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0}),
          _format == AdFormat::Rewarded ? "PLAY" : "NEW", 96, c.accent, true);

    GameObject& count = Node("Countdown", root, {0.5f, 0}, {0.5f, 0}, {0, 520}, {900, 100});
    _countdown = &Label(count, "", 64, c.foreground, true);

    _close = &ButtonWithLabel("CloseButton", root, {0.5f, 0}, {0, 330}, {520, 150}, "Close", c.accent,
                              c.background);
    _close->onClick.Add([this] { Close(); });
    // Only the end of the countdown in Update switches the button on. Update returns early when
    // the remaining time is already zero, so this relies on a duration above zero; parsed
    // creatives have 1 to 60 seconds.
    _close->gameObject().SetActive(false);
    // An interstitial has no skip button, so its _skip stays empty and users of it must test for
    // null. Skipping goes through the same Close as the close button, and no reward is raised
    // there.
    if (_format == AdFormat::Rewarded) {
        _skip = &ButtonWithLabel("SkipButton", root, {1, 1}, {-130, -70}, {200, 90}, "Skip",
                                 Color(0, 0, 0, 0.35f), c.foreground);
        _skip->onClick.Add([this] { Close(); });
    }
    // Fills the label before the first Update: a rewarded card of 5 seconds opens with "Reward in
    // 5".
    RefreshCountdown();
}

// Leaves the countdown, close and skip references empty. A banner has no end of its own: Update
// ignores it, and it stays until its object is destroyed or Close is called.
void HouseAdCard::BuildBanner(const HouseCreative& c) {
    GameObject& strip = Node("Strip", transform(), {0.5f, 0}, {0.5f, 0}, {0, 60}, {1080, 120});
    strip.AddComponent<Image>().color = c.background;
    strip.AddComponent<Button>().onClick.Add([this] {
        if (_emit) _emit(AdEventKind::Clicked);
    });
    GameObject& tag = Node("Tag", strip.transform(), {0, 0.5f}, {0, 0.5f}, {70, 0}, {90, 56});
    auto& tagImage = tag.AddComponent<Image>();
    tagImage.color = c.accent;
    tagImage.cornerRadius = 12;
    Label(Node("TagText", tag.transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0}), "Ad", 34, c.background, true);
    Label(Node("Title", strip.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {40, 18}, {820, 60}), c.title, 50,
          c.foreground, true);
    Label(Node("Text", strip.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {40, -30}, {820, 44}), c.text, 34,
          c.foreground);
}

void HouseAdCard::RefreshCountdown() {
    Text* label = _countdown.get();
    if (!label) return;
    // Rounded up, so 4.2 seconds left reads 5 and 0.1 reads 1; a zero is never shown while time
    // remains.
    const int seconds = static_cast<int>(std::ceil(_remaining));
    if (_remaining <= 0)
        label->text = _format == AdFormat::Rewarded ? "Reward earned!" : "";
    else
        label->text = (_format == AdFormat::Rewarded ? "Reward in " : "Close in ") + std::to_string(seconds);
}

void HouseAdCard::Update() {
    // Once the time has reached zero this return keeps the end branch below from running again, so
    // the reward is raised at most once. A closed card stops counting too, and so can no longer
    // earn its reward.
    if (_format == AdFormat::Banner || _closed || _remaining <= 0) return;
    // Real time: an ad plays out even while the game's clock is slowed or stopped.
    _remaining -= Time::unscaledDeltaTime();
    if (_remaining <= 0) {
        // The last frame usually overshoots, for example 0.01 - 0.016 = -0.006; the clamp keeps
        // remaining() from going negative.
        _remaining = 0;
        if (_format == AdFormat::Rewarded) {
            // Set before the event, so a handler that asks rewarded() already gets true.
            _rewarded = true;
            if (_emit) _emit(AdEventKind::RewardReceived);
        }
        if (Button* close = _close.get()) close->gameObject().SetActive(true);
        // Past the end there is nothing left to skip: one way out.
        if (Button* skip = _skip.get()) skip->gameObject().SetActive(false);
    }
    RefreshCountdown();
}

void HouseAdCard::Close() {
    if (_closed) return;
    // Set before the event, so a handler that calls Close again returns at once and Hidden is
    // raised only once. The object is destroyed after the event, so the card is still there while
    // handlers run.
    _closed = true;
    if (_emit) _emit(AdEventKind::Hidden);
    Destroy(gameObject());
}

}  // namespace engine
