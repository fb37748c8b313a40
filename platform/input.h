// Pointer input: mouse and touch read as one primary pointer, fed by the front ends and by tests.
#pragma once

#include <glm/glm.hpp>

namespace engine {

class World;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0};       // screen pixels, origin bottom-left
    glm::vec2 deltaPosition{0};  // movement since the previous frame
    TouchPhase phase = TouchPhase::Stationary;
    int tapCount = 1;
};

// Front ends queue pointer changes at any time; the world latches them once per frame, before any Update.
// A press and a release queued within one frame are never lost: the press reads this frame and the
// release the next (at most one edge per frame). The state is process-wide: one device, one pointer.
class Input {
public:
    // Reading, as game code expects. Only button 0 (the primary pointer) exists; other buttons read false.
    static bool GetMouseButtonDown(int button);  // pressed this frame
    static bool GetMouseButton(int button);      // held
    static bool GetMouseButtonUp(int button);    // released this frame
    static glm::vec2 mousePosition();
    static glm::vec2 mouseDelta();
    static int touchCount();           // 1 while the pointer is down and on the frame it is released
    static Touch GetTouch(int index);  // index 0 only; anything else gives a stationary touch at (0,0)

    // Feeding, from front ends, tests and bots, before World::Step.
    static void SetPointer(bool down, glm::vec2 screenPosition);
    static void PointerDown(glm::vec2 screenPosition);
    static void PointerMove(glm::vec2 screenPosition);
    static void PointerUp(glm::vec2 screenPosition);
    static void Tap(glm::vec2 screenPosition);  // a press this frame and its release the next

    // Latches the queued changes into this frame's state. The world calls it through BeginInputFrame.
    static void NewFrame();
    static void Reset();  // no pointer, nothing queued (tests start from here)
};

// Called by World::Step each frame right after scene activations: latches input, then lets the UI event
// system deliver pointer events, so that a tap on a button is handled before any Update sees it.
void BeginInputFrame(World& world);

}  // namespace engine
