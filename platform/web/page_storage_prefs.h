// The preference store of the browser build: the whole store as one record in the page's localStorage.
#pragma once

#include "platform/prefs.h"

#include <map>
#include <string>

namespace engine {

// Every write (or every outermost batch) replaces the one record with a synchronous setItem, so it is
// on disk when it returns and a reload sees it whole or not at all. When the page may not store
// anything (storage blocked, private mode, full), play goes on from memory and Trouble() says so.
class PageStoragePrefs : public PrefsBackend {
public:
    explicit PageStoragePrefs(std::string recordName = "loopline.prefs");

    std::optional<PrefValue> Get(const std::string& key) const override;
    void Set(const std::string& key, const PrefValue& value) override;
    void Delete(const std::string& key) override;
    void DeleteAll() override;
    std::vector<std::string> Keys() const override;
    void BeginBatch() override { _batching = true; }
    void EndBatch() override;
    std::string Trouble() const override { return _trouble; }

    // The record's text for a set of values, and back. A value of the wrong shape is left out, so it
    // reads as its default; text that is not a record at all gives nothing.
    static std::string Encode(const std::map<std::string, PrefValue>& values);
    static std::optional<std::map<std::string, PrefValue>> Decode(const std::string& text);

private:
    void Commit();
    void Fail(const std::string& why);

    std::string _record;
    std::map<std::string, PrefValue> _values;
    bool _batching = false;
    bool _pending = false;
    std::string _trouble;
};

}  // namespace engine
