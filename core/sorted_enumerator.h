// SortedEnumerator: routines kept by an int order, handed out in ascending order.
#pragma once

#include "platform/routine.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

// A routine runs only once, so the list keeps makers of routines: each run gets a fresh one.
class SortedEnumerator {
public:
    using RoutineMaker = std::function<engine::Routine()>;

    // Same order twice: the later one takes the next free order, so it runs after the first.
    void AddListener(RoutineMaker routine, int order) {
        if (!_routinesWithPriority) _routinesWithPriority = std::make_unique<std::map<int, RoutineMaker>>();
        while (_routinesWithPriority->count(order)) ++order;
        (*_routinesWithPriority)[order] = std::move(routine);
    }
    std::vector<RoutineMaker> GetInvocationList() const {
        std::vector<RoutineMaker> out;
        if (_routinesWithPriority)
            for (auto& [order, routine] : *_routinesWithPriority) out.push_back(routine);
        return out;
    }
    bool IsNull() const { return !_routinesWithPriority; }
    void SetNull() { _routinesWithPriority.reset(); }

private:
    std::unique_ptr<std::map<int, RoutineMaker>> _routinesWithPriority;
};
