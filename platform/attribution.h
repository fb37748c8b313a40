// The install-attribution facility: a service instance per SDK key that reports launches and resumes.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class AppStoreType { GooglePlay };
const char* AppStoreName(AppStoreType store);

class AttributionBackend {
public:
    virtual ~AttributionBackend() = default;
    virtual void Connect(const std::string& sdkKey, AppStoreType store) = 0;
};

// Remembers every connect: what tests install.
class RecordingAttribution : public AttributionBackend {
public:
    struct Call {
        std::string sdkKey;
        AppStoreType store;
    };
    std::vector<Call> connects;
    void Connect(const std::string& sdkKey, AppStoreType store) override {
        connects.push_back({sdkKey, store});
    }
};

class AttributionInstance {
public:
    explicit AttributionInstance(std::string sdkKey) : _sdkKey(std::move(sdkKey)) {}
    void SetAppStoreType(AppStoreType store) { _store = store; }
    void Connect();

private:
    std::string _sdkKey;
    AppStoreType _store = AppStoreType::GooglePlay;
};

class Attribution {
public:
    static AttributionInstance GetInstance(const std::string& sdkKey) { return AttributionInstance(sdkKey); }
    static AttributionBackend& Backend();  // connects nowhere until one is installed
    static void SetBackend(std::unique_ptr<AttributionBackend> backend);  // nullptr restores that one
};

// A key or token as it may appear in a log line: its first four characters, the rest starred.
std::string MaskSecret(const std::string& secret);

}  // namespace engine
