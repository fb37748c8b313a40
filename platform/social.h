// The social platform SDK: initialisation with its two callbacks, and app activation reports.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class SocialBackend {
public:
    virtual ~SocialBackend() = default;
    virtual bool IsInitialized() = 0;
    // `onInitComplete` when initialisation ends, successful or not; `onHideUnity(shown)` whenever the SDK's
    // own screens cover the game (false) or give it back (true). Both on the main thread.
    virtual void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity) = 0;
    virtual void ActivateApp() = 0;
};

// Scriptable for tests: initialises or not, keeps the callbacks so a test can fire them.
class RecordingSocial : public SocialBackend {
public:
    bool initialized = false;
    bool initSucceeds = true;
    bool completeAtOnce = true;
    int inits = 0;
    int activations = 0;
    std::function<void()> onInitComplete;
    std::function<void(bool)> onHideUnity;

    bool IsInitialized() override { return initialized; }
    void Init(std::function<void()> complete, std::function<void(bool)> hide) override {
        ++inits;
        onInitComplete = std::move(complete);
        onHideUnity = std::move(hide);
        if (completeAtOnce) FinishInit();
    }
    void FinishInit() {
        initialized = initSucceeds;
        if (onInitComplete) onInitComplete();
    }
    void ActivateApp() override { ++activations; }
};

class Social {
public:
    static bool IsInitialized() { return Backend().IsInitialized(); }
    static void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity) {
        Backend().Init(std::move(onInitComplete), std::move(onHideUnity));
    }
    static void ActivateApp() { Backend().ActivateApp(); }

    static SocialBackend& Backend();  // never initialises until one is installed
    static void SetBackend(std::unique_ptr<SocialBackend> backend);  // nullptr restores that one
};

}  // namespace engine
