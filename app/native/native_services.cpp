// Native services: one analytics file per run, desktop backends for the SDKs and the review.
#include "app/native/native_services.h"

#include "platform/native/analytics_file.h"
#include "platform/native/desktop_services.h"

#include <iostream>

namespace {

// A run without a window has no browser to show: the address goes to the analytics log.
class LoggedUrlOpener : public engine::UrlOpenerBackend {
public:
    bool Open(const std::string& url) override {
        engine::Analytics::LogEvent("open_url", {{"url", url}});
        return true;
    }
};

}  // namespace

std::filesystem::path AnalyticsFile(const CommandLine& options, const std::filesystem::path& storeFile) {
    if (options.analytics) return *options.analytics;
    return storeFile.parent_path() / "loopline-analytics.jsonl";
}

void AddNativeServices(Backends& backends, const CommandLine& options, const std::filesystem::path& storeFile,
                       bool inWindow) {
    const std::filesystem::path file = AnalyticsFile(options, storeFile);
    auto sink = std::make_unique<engine::FileAnalytics>(file);
    if (sink->ok())
        backends.analytics = std::move(sink);
    else
        std::cerr << "loopline: cannot write the analytics log " << file << "; events are not kept\n";
    backends.attribution = std::make_unique<engine::LoggedAttribution>();
    backends.social = std::make_unique<engine::LoggedSocial>();
    backends.review = std::make_unique<engine::UnavailableReview>();
    if (inWindow)
        backends.urls = std::make_unique<engine::XdgUrlOpener>();
    else
        backends.urls = std::make_unique<LoggedUrlOpener>();
}
