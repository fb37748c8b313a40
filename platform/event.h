// Multicast notifications: handlers added and removed by token, safe against changes while raising.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Token = std::size_t;

    Token Add(Handler handler) {
        const Token token = ++_nextToken;
        // A raise in progress iterates the shared list (and may be running a handler stored in it), so
        // growing it in place would pull the storage from under that raise.
        if (_handlers.use_count() > 1) _handlers = std::make_shared<std::vector<Entry>>(*_handlers);
        _handlers->push_back({token, std::move(handler)});
        return token;
    }
    void Remove(Token token) {
        auto copy = std::make_shared<std::vector<Entry>>(*_handlers);
        std::erase_if(*copy, [token](const Entry& e) { return e.token == token; });
        _handlers = std::move(copy);
    }
    void Clear() { _handlers = std::make_shared<std::vector<Entry>>(); }
    bool HasHandlers() const { return !_handlers->empty(); }
    std::size_t Count() const { return _handlers->size(); }

    // Handlers added or removed by a handler take effect from the next raise.
    void Invoke(Args... args) const {
        auto snapshot = _handlers;
        for (const Entry& e : *snapshot) e.handler(args...);
    }

private:
    struct Entry {
        Token token;
        Handler handler;
    };
    std::shared_ptr<std::vector<Entry>> _handlers = std::make_shared<std::vector<Entry>>();
    Token _nextToken = 0;
};

}  // namespace engine
