// Localisation tables, token substitution and the localised-text components.
#include "platform/localization.h"

#include "platform/debug_log.h"
#include "platform/text.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

namespace engine {
namespace {

// Holds one phrase table in a process-wide static and renders it into the texts of a scene.
// Loading parses JSON into a fresh Table, puts it in place whole and then raises languageChanged,
// to which enabled LocalizedText components listen. Rendering looks up the key, fills the {[Name]}
// tokens from the nearest LocalizationParams and writes the result to the Text and TextMesh on the
// same object. A new token value re-renders the texts below it directly, without the event.
// Nothing here takes a lock, so loading and lookup must not overlap on two threads.
struct Table {
    std::string language;
    std::map<std::string, std::string> phrases;
    std::set<std::string> warned;
};

Table& Current() {
    static Table table;
    return table;
}

bool SafeLanguageName(const std::string& language) {
    // The name becomes part of a path: letters, digits, '-' and '_' only.
    if (language.empty() || language.size() > 16) return false;
    // The cast matters: std::isalnum is undefined for a negative value, which a plain char holding
    // a UTF-8 byte can be.
    for (char c : language)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')) return false;
    return true;
}

LocalizationResult Fail(std::string message) {
    Debug::LogError("Localization: " + message);
    return {false, std::move(message)};
}

}  // namespace

Event<>& Localization::languageChanged() {
    static Event<> changed;
    return changed;
}

LocalizationResult Localization::Load(const std::string& dataDir, const std::string& language) {
    if (!SafeLanguageName(language)) return Fail("invalid language name '" + language + "'");
    const std::string path = dataDir + "/strings/" + language + ".json";
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(path + ": cannot be opened");
    std::ostringstream text;
    text << in.rdbuf();
    return LoadFromString(text.str(), language, path);
}

LocalizationResult Localization::LoadFromString(const std::string& json, const std::string& language,
                                                const std::string& sourceName) {
    // The false turns exceptions off, so bad input comes back as a discarded value to test for.
    const nlohmann::json data = nlohmann::json::parse(json, nullptr, false);
    if (data.is_discarded()) return Fail(sourceName + ": not valid JSON");
    if (!data.is_object()) return Fail(sourceName + ": expected an object of key -> phrase");
    // Phrases gather in a local table, so a return half way through leaves the current one
    // untouched.
    Table next;
    next.language = language;
    for (auto it = data.begin(); it != data.end(); ++it) {
        if (!it.value().is_string()) return Fail(sourceName + ": \"" + it.key() + "\" is not a text");
        next.phrases[it.key()] = it.value().get<std::string>();
    }
    // The new table goes in before the event, because the listeners read Current() while it runs.
    // It also starts with an empty warned set.
    Current() = std::move(next);
    languageChanged().Invoke();
    return {true, {}};
}

std::string Localization::Get(const std::string& key) {
    Table& t = Current();
    if (auto it = t.phrases.find(key); it != t.phrases.end()) return it->second;
    // insert().second is true only the first time a key is added, which limits the warning to one
    // per key.
    if (t.warned.insert(key).second)
        Debug::LogWarning("Localization: no phrase for '" + key + "' in '" + t.language + "'");
    return key;
}

bool Localization::Has(const std::string& key) {
    return Current().phrases.count(key) > 0;
}
const std::string& Localization::language() {
    return Current().language;
}
void Localization::Clear() {
    // Raises no event, so texts already rendered keep what they show until they next localise.
    Current() = Table{};
}

// With N = 2, "Lap {[N]}/3" gives open 4 and close 7; "Lap " is copied, "2" added, and the scan
// resumes at 9 for "/3". Inserted values are not scanned again, so a token inside a value stays as
// written.
std::string Localization::ApplyParameters(const std::string& phrase,
                                          const std::map<std::string, std::string>& values) {
    std::string out;
    out.reserve(phrase.size());
    std::size_t i = 0;
    while (i < phrase.size()) {
        const std::size_t open = phrase.find("{[", i);
        if (open == std::string::npos) break;
        const std::size_t close = phrase.find("]}", open + 2);
        // An opening without its end is plain text: the append after the loop copies it as it
        // stands.
        if (close == std::string::npos) break;
        out.append(phrase, i, open - i);
        const std::string name = phrase.substr(open + 2, close - open - 2);
        if (auto it = values.find(name); it != values.end()) out += it->second;
        i = close + 2;
    }
    out.append(phrase, i, std::string::npos);
    return out;
}

// ---------------------------------------------------------------------------------------------------------

void LocalizedText::SetKey(const std::string& newKey) {
    key = newKey;
    OnLocalize();
}

void LocalizedText::OnLocalize() {
    static const std::map<std::string, std::string> none;
    const auto* params = GetComponentInParent<LocalizationParams>(true);
    // An empty key renders as nothing and skips the lookup, which would log a missing phrase.
    _rendered = Localization::ApplyParameters(key.empty() ? std::string() : Localization::Get(key),
                                              params ? params->values() : none);
    if (auto* text = GetComponent<Text>()) text->text = _rendered;
    if (auto* mesh = GetComponent<TextMesh>()) mesh->text = _rendered;
}

void LocalizedText::OnEnable() {
    Ref<LocalizedText> self(this);
    _languageToken = Localization::languageChanged().Add([self] {
        if (LocalizedText* t = self.get()) t->OnLocalize();
    });
    // Renders at once, since a language loaded while this was disabled raised its event unheard.
    OnLocalize();
}

void LocalizedText::OnDisable() {
    Localization::languageChanged().Remove(_languageToken);
}

void LocalizationParams::SetParameterValue(const std::string& tokenName, const std::string& value,
                                           bool localize) {
    _values[tokenName] = value;
    // Passing false lets a caller set several values and render once, with the last.
    if (!localize) return;
    for (LocalizedText* t : gameObject().GetComponentsInChildren<LocalizedText>(true)) t->OnLocalize();
}

std::string LocalizationParams::GetParameterValue(const std::string& tokenName) const {
    auto it = _values.find(tokenName);
    return it == _values.end() ? std::string() : it->second;
}

}  // namespace engine
