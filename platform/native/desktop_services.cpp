// Desktop services: analytics lines for the SDK calls, xdg-open for addresses.
#include "platform/native/desktop_services.h"

#include "platform/analytics.h"
#include "platform/debug_log.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

// POSIX leaves it to the program to declare this; it gives the spawned program our environment.
extern char** environ;

namespace engine {

void LoggedAttribution::Connect(const std::string& sdkKey, AppStoreType store) {
    Analytics::LogEvent("attribution_connect",
                        {{"store", std::string(AppStoreName(store))}, {"sdk_key", MaskSecret(sdkKey)}});
}

void LoggedSocial::Init(std::function<void()> onInitComplete, std::function<void(bool)>) {
    // Set before the callback runs, so code in it already sees IsInitialized() as true. The second
    // callback is not used.
    _initialized = true;
    Analytics::LogEvent("social_init", {});
    if (onInitComplete) onInitComplete();
}

void LoggedSocial::ActivateApp() {
    Analytics::LogEvent("social_activate_app", {});
}

std::string DesktopAddress(const std::string& url) {
    if (!IsOpenableUrl(url)) return {};
    const std::string scheme = url.substr(0, url.find(':'));
    // Told apart by length: "http" has 4 letters, "https" 5 and "market" 6.
    if (scheme.size() != 6) return url;  // http or https
    const std::string rest = url.substr(scheme.size() + 3);
    if (rest.rfind("details?", 0) != 0) return {};
    return "https://play.google.com/store/apps/" + rest;
}

bool SpawnDetached(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    std::vector<char*> args;
    // The pointers refer to the strings in argv, so args is usable only while argv lives.
    // posix_spawnp wants non-const pointers and a closing null.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
    // Reaped in the background so the browser's helper never lingers as a zombie.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

bool XdgUrlOpener::Open(const std::string& url) {
    const std::string address = DesktopAddress(url);
    if (address.empty()) {
        Debug::LogWarning("OpenURL: no desktop page for this market address");
        return false;
    }
    // True means that xdg-open was started, not that a page opened.
    if (_spawn({"xdg-open", address})) return true;
    Debug::LogWarning("OpenURL: xdg-open could not be started");
    return false;
}

}  // namespace engine
