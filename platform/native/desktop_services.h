// The desktop's outside services: attribution and the social SDK record what they are asked in the
// analytics log; there is no in-app review; addresses open in the desktop's browser through xdg-open.
#pragma once

#include "platform/application.h"
#include "platform/attribution.h"
#include "platform/social.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

// Each connect is the event "attribution_connect" with the store and the SDK key masked.
class LoggedAttribution : public AttributionBackend {
public:
    void Connect(const std::string& sdkKey, AppStoreType store) override;
};

// Initialises at once; records "social_init" and every "social_activate_app".
class LoggedSocial : public SocialBackend {
public:
    bool IsInitialized() override { return _initialized; }
    void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity) override;
    void ActivateApp() override;

private:
    bool _initialized = false;
};

// The store's web page for a market:// address ("market://details?id=X" becomes the https details page),
// the address itself for http and https, empty for anything else.
std::string DesktopAddress(const std::string& url);

// Starts a program from an argument vector, without a shell, and does not wait for it. False when it
// could not be started.
bool SpawnDetached(const std::vector<std::string>& argv);

class XdgUrlOpener : public UrlOpenerBackend {
public:
    using Spawner = std::function<bool(const std::vector<std::string>&)>;
    explicit XdgUrlOpener(Spawner spawn = SpawnDetached) : _spawn(std::move(spawn)) {}
    bool Open(const std::string& url) override;

private:
    Spawner _spawn;
};

}  // namespace engine
