// Localisation: per-language phrase tables, run-time named tokens, and components that drive texts.
#pragma once

#include "platform/event.h"
#include "platform/object.h"

#include <map>
#include <string>

namespace engine {

struct LocalizationResult {
    bool ok = false;
    std::string error;  // names the file and, for bad data, the key
    explicit operator bool() const { return ok; }
};

// Tables live in <dataDir>/strings/<lang>.json as one flat object of key -> phrase. A phrase may hold
// named tokens written {[Name]}; a token takes its value at run time (LocalizationParams) and reads as
// empty until it has one. A failed load keeps the table already in use.
class Localization {
public:
    static LocalizationResult Load(const std::string& dataDir, const std::string& language);
    static LocalizationResult LoadFromString(const std::string& json, const std::string& language,
                                             const std::string& sourceName = "(text)");

    // The phrase, or the key itself when the table lacks it (warned once per key and table).
    static std::string Get(const std::string& key);
    static bool Has(const std::string& key);
    static const std::string& language();
    static void Clear();

    // Replaces every {[Name]} with its value from `values`, or with nothing when it has none.
    static std::string ApplyParameters(const std::string& phrase,
                                       const std::map<std::string, std::string>& values);

    // Raised after a table loads, so that every localised text re-renders.
    static Event<>& languageChanged();
};

class LocalizationParams;

// Drives the Text (or TextMesh) on its object with the phrase of `key`, filled with the token values of
// the nearest LocalizationParams on this object or an ancestor.
class LocalizedText : public Behaviour {
public:
    std::string key;

    void SetKey(const std::string& newKey);
    void OnLocalize();  // renders now
    const std::string& renderedText() const { return _rendered; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string _rendered;
    Event<>::Token _languageToken = 0;
};

// Named token values for the localised texts on its object and below; a new value re-renders them.
class LocalizationParams : public Behaviour {
public:
    void SetParameterValue(const std::string& tokenName, const std::string& value, bool localize = true);
    std::string GetParameterValue(const std::string& tokenName) const;
    const std::map<std::string, std::string>& values() const { return _values; }

private:
    std::map<std::string, std::string> _values;
};

}  // namespace engine
