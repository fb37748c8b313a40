// Pointer input state: the queue the front ends fill and the per-frame edges read by game code.
#include "platform/input.h"

#include "platform/ui.h"

#include <cmath>
#include <deque>

namespace engine {
namespace {

// Turns pointer changes queued at any moment into a state that stays fixed for a frame and holds
// at most one press or release. The feeding calls only append to the queue, and NewFrame later
// applies the changes to the fields that the getters read. BeginInputFrame latches first and then
// lets the UI handle the result. Everything shares one static PointerState without a lock, so
// feeding and reading must not overlap on different threads.
enum class PointerChange { Press, Release, Move };

struct QueuedChange {
    PointerChange kind;
    glm::vec2 position;
};

struct PointerState {
    std::deque<QueuedChange> queue;
    // Feeders compare against this and not `held`, which lags behind: after a press is queued but
    // before the next frame, `held` is still false and a release would look redundant.
    bool queuedHeld = false;  // the held state once every queued change is applied
    bool held = false;
    bool downThisFrame = false;
    bool upThisFrame = false;
    glm::vec2 position{0};
    glm::vec2 delta{0};
};

PointerState& State() {
    static PointerState state;
    return state;
}

// Each axis is handled alone: (NaN, 40) becomes (0, 40).
glm::vec2 Sanitised(glm::vec2 p) {
    // Front ends may hand over garbage on odd platforms; a NaN position must not reach the hit tests.
    return glm::vec2(std::isfinite(p.x) ? p.x : 0.0f, std::isfinite(p.y) ? p.y : 0.0f);
}

void Queue(PointerChange kind, glm::vec2 position) {
    PointerState& s = State();
    s.queue.push_back({kind, Sanitised(position)});
    if (kind == PointerChange::Press) s.queuedHeld = true;
    if (kind == PointerChange::Release) s.queuedHeld = false;
}

}  // namespace

bool Input::GetMouseButtonDown(int button) {
    return button == 0 && State().downThisFrame;
}
bool Input::GetMouseButton(int button) {
    return button == 0 && State().held;
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && State().upThisFrame;
}
glm::vec2 Input::mousePosition() {
    return State().position;
}
glm::vec2 Input::mouseDelta() {
    return State().delta;
}

// On the release frame `held` is already false; counting upThisFrame keeps the touch visible long
// enough for its Ended phase to be read.
int Input::touchCount() {
    const PointerState& s = State();
    return (s.held || s.upThisFrame) ? 1 : 0;
}

Touch Input::GetTouch(int index) {
    Touch t;
    if (index != 0 || touchCount() == 0) return t;
    const PointerState& s = State();
    t.position = s.position;
    t.deltaPosition = s.delta;
    // Edges win over movement, so a press that also jumps across the screen reads as Began, with
    // the jump in deltaPosition.
    if (s.downThisFrame)
        t.phase = TouchPhase::Began;
    else if (s.upThisFrame)
        t.phase = TouchPhase::Ended;
    else if (s.delta != glm::vec2(0))
        t.phase = TouchPhase::Moved;
    else
        t.phase = TouchPhase::Stationary;
    return t;
}

// Turns a repeated level into edges: `down` passed as true three times in a row queues one press
// and two moves.
void Input::SetPointer(bool down, glm::vec2 screenPosition) {
    if (down == State().queuedHeld)
        Queue(PointerChange::Move, screenPosition);
    else
        Queue(down ? PointerChange::Press : PointerChange::Release, screenPosition);
}

void Input::PointerDown(glm::vec2 screenPosition) {
    // A second press without a release becomes a move, so its position still counts but no extra
    // edge is made. PointerUp treats a stray release the same way.
    if (State().queuedHeld) return Queue(PointerChange::Move, screenPosition);
    Queue(PointerChange::Press, screenPosition);
}

void Input::PointerMove(glm::vec2 screenPosition) {
    Queue(PointerChange::Move, screenPosition);
}

void Input::PointerUp(glm::vec2 screenPosition) {
    if (!State().queuedHeld) return Queue(PointerChange::Move, screenPosition);
    Queue(PointerChange::Release, screenPosition);
}

void Input::Tap(glm::vec2 screenPosition) {
    PointerDown(screenPosition);
    PointerUp(screenPosition);
}

void Input::NewFrame() {
    PointerState& s = State();
    // The delta spans everything applied in this frame: from 10, moves to 15 and then 30 give 20.
    const glm::vec2 before = s.position;
    s.downThisFrame = false;
    s.upThisFrame = false;
    // Apply changes in order until a second edge would fall into this frame; the rest waits.
    while (!s.queue.empty()) {
        const QueuedChange change = s.queue.front();
        if (change.kind == PointerChange::Press) {
            // The change stays at the front of the queue, and later moves wait behind it, so order
            // is kept. For a tap, the first frame applies the press and stops at the release, the
            // second applies the release, and the third has no edge.
            if (s.downThisFrame || s.upThisFrame) break;
            if (!s.held) {
                s.held = true;
                s.downThisFrame = true;
            }
        } else if (change.kind == PointerChange::Release) {
            if (s.downThisFrame || s.upThisFrame) break;
            if (s.held) {
                s.held = false;
                s.upThisFrame = true;
            }
        }
        // Set together with the edge, so a press is read at the place where it happened.
        s.position = change.position;
        s.queue.pop_front();
    }
    s.delta = s.position - before;
}

void Input::Reset() {
    State() = PointerState{};
}

void BeginInputFrame(World& world) {
    // Must come before Process, which would otherwise work with the previous frame's edges and
    // position.
    Input::NewFrame();
    EventSystem::current()->Process(world);
}

}  // namespace engine
