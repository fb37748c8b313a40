// The game screen's UI layout: the tree of UI objects read from assets/ui/game_screen.json, and its builder.
#pragma once

#include "platform/color.h"
#include "scenes/data_files.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

struct UIRectData {
    glm::vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f}, anchoredPosition{0}, sizeDelta{100};
};

enum class UIGraphicKind { None, Image, Text };

struct UINodeData {
    std::string name;
    std::string component;  // one of GameScreenComponents(), or empty
    UIRectData rect;
    bool active = true;
    bool button = false;
    UIGraphicKind graphic = UIGraphicKind::None;
    engine::Color color{1};
    bool raycastTarget = false;
    std::string sprite;      // image
    float cornerRadius = 0;  // image
    std::string key;         // text: a localised phrase
    std::string text;        // text: a fixed text, when no key
    float fontSize = 36;
    float minFontSize = 0;  // > 0: the text shrinks down to this size to fit its rect
    bool bold = false;
    bool outline = false;
    int align = 0;  // text: -1 left, 0 centre, 1 right, each vertically centred
    std::vector<UINodeData> children;
};

struct GameScreenLayout {
    glm::vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;
    UINodeData root;
    bool empty() const { return root.name.empty(); }
};

// The components a node may name; the scene builder attaches them.
const std::vector<std::string>& GameScreenComponents();

// Reads ui/game_screen.json of `files`. Throws GameDataError naming the file and field on bad data.
GameScreenLayout LoadGameScreenLayout(const DataFiles& files);

// Builds the tree as a root of the scene being built, with its canvas, graphics, buttons and components.
// Returns the root (the UIManager's object), or nullptr for an empty layout.
engine::GameObject* BuildGameScreen(const GameScreenLayout& layout);
