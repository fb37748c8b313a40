// CollectibleStackHandler: following in the physics step, adding in a real-time routine, the wave.
#include "train/collectible_stack_handler.h"

#include "core/better_wait_for_seconds.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "train/stack_object.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

// Grows, moves and shrinks a chain of objects held in stackList. Adding is a routine that creates
// one object per interval, while the physics step draws the elements towards the one before them,
// the first towards initTransform. Adding and removing both go through Renumber, which keeps
// indices equal to list positions and tells the listener. One handle tracks the current batch, so
// a new batch replaces the old one.
glm::vec3 CollectibleStackHandler::WayVector(::CollectWay way) {
    switch (way) {
        case ::CollectWay::up:
            return {0, 1, 0};
        case ::CollectWay::back:
            return {0, 0, -1};
        case ::CollectWay::forward:
            return {0, 0, 1};
        case ::CollectWay::left:
            return {-1, 0, 0};
        case ::CollectWay::right:
            return {1, 0, 0};
    }
    return {0, 0, 0};
}

void CollectibleStackHandler::Awake() {
    wayVector = WayVector(CollectWay);
}

void CollectibleStackHandler::FixedUpdate() {
    const float step = engine::Time::fixedDeltaTime();
    // At smoothSpeed 10 and a step of 0.02 s, k is 0.2, so a fifth of the gap closes per step; the
    // clamp stops a long step from overshooting.
    const float k = std::clamp(smoothSpeed * step, 0.0f, 1.0f);
    engine::Transform* leader = initTransform.get();
    // Going head first lets an element follow the position its leader was given in this same step.
    // Without initTransform the first live element stays put and leads the rest.
    for (std::size_t i = 0; i < stackList.size(); ++i) {
        StackObject* element = stackList[i].get();
        if (!element) continue;
        if (leader) {
            glm::vec3 target = leader->position();
            if (i > 0) target += wayVector * distance;
            engine::Transform& t = element->transform();
            t.SetPosition(glm::mix(t.position(), target, k));
            t.SetRotation(glm::normalize(glm::slerp(t.rotation(), leader->rotation(), smoothSpeed * step)));
        }
        leader = &element->transform();
    }
}

void CollectibleStackHandler::StopAdding() {
    if (_asyncRoutine) StopCoroutine(*_asyncRoutine);
    _asyncRoutine.reset();
}

void CollectibleStackHandler::AddCollectableAsync(int amount) {
    // Pieces already added stay and the rest of the old batch is dropped: asking for 3 when 2 of 5
    // have appeared gives 5 new pieces, not 8.
    StopAdding();
    _asyncRoutine = StartCoroutine(AddRoutine(amount));
}

engine::Routine CollectibleStackHandler::AddRoutine(int amount) {
    for (int n = 0; n < amount; ++n) {
        glm::vec3 at = stackList.empty() || !stackList.back() ? glm::vec3(0) : LastCollectablePos();
        if (stackList.empty() && initTransform) at = initTransform->position();
        engine::GameObject& copy = engine::Instantiate(stackObject, at, glm::quat(1, 0, 0, 0));
        StackObject* element = copy.GetComponent<StackObject>();
        if (!element) element = &copy.AddComponent<StackObject>();
        stackList.emplace_back(element);
        Renumber();
        co_await Orvix::Utilities::BetterWaitForSeconds::WaitRealtime(0.08f);
    }
    // A batch cut off by StopAdding never gets here, so it plays no wave.
    _asyncRoutine.reset();
    if (isMexicanWaveOn) MexicanWave();
}

void CollectibleStackHandler::MexicanWave() {
    const std::size_t count = stackList.size();
    // Runs from tail to head: with four elements and a rate of 15, the tail gets 0 and the head 3
    // / 15 = 0.2.
    for (std::size_t i = 0; i < count; ++i)
        if (StackObject* element = stackList[count - 1 - i].get())
            element->CollectAnimation(static_cast<float>(i) / mexicanWaveDelayRate);
}

void CollectibleStackHandler::Renumber() {
    // Dead references must go first, because the loop below dereferences what is left.
    std::erase_if(stackList, [](const engine::Ref<StackObject>& e) { return !e; });
    for (std::size_t i = 0; i < stackList.size(); ++i) stackList[i]->SetStackIndex(static_cast<int>(i));
    if (OnStackListUpdated) OnStackListUpdated();
}

void CollectibleStackHandler::RemoveAtGivenIndexOfList(int index) {
    if (index < 0 || index >= static_cast<int>(stackList.size())) return;
    StackObject* element = stackList[static_cast<std::size_t>(index)].get();
    stackList.erase(stackList.begin() + index);
    if (element) {
        if (element->modelHolder) engine::tween::Kill(static_cast<const void*>(element->modelHolder.get()));
        element->Pop();
    }
    Renumber();
}

void CollectibleStackHandler::RemoveAtFromGivenIndexOfList(int index) {
    // Done before the range check, so even an invalid index ends the running batch.
    StopAdding();
    const int last = static_cast<int>(stackList.size()) - 1;
    if (index < 0 || index > last) return;
    // Cutting at the last element pops it, while a longer cut only detaches: five elements cut at
    // 2 lose 4, 3 and 2, with a listener call after each.
    if (index == last) {
        RemoveAtGivenIndexOfList(index);
        return;
    }
    // Handed back to the caller rather than destroyed: they leave the chain, their objects stay.
    for (int i = last; i >= index; --i) {
        stackList.erase(stackList.begin() + i);
        Renumber();
    }
}

glm::vec3 CollectibleStackHandler::LastCollectablePos() const {
    return stackList.back()->transform().position();
}
