// Save documents: every value round-trips exactly, and a damaged or foreign document is refused by reason.
#include "platform/prefs_document.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace engine;
using nlohmann::json;

// Turns preference stores into JSON save text and back, and checks that text which cannot be
// trusted is refused with a message naming the cause. PrefsToDocument writes the store,
// PrefsFromDocument parses and checks the text, and ReplaceAll puts the result into another store.
// This lookup is handed to the parser and gives the type a known key must have; nullopt leaves a
// key free to hold any type.
std::optional<PrefType> CartPriceIsAnInt(const std::string& key) {
    if (key == "CartPrice") return PrefType::Int;
    return std::nullopt;
}

TEST(PrefsDocument, EveryValueRoundTripsExactly) {
    MemoryPrefs store;
    store.Set("CartPrice", 7);
    store.Set("lowest", std::numeric_limits<int>::min());
    store.Set("PlayerMoney", 0.1f);
    store.Set("big", std::numeric_limits<float>::max());
    // JSON has no number for NaN or the infinities, so these two need a form of their own in the
    // document.
    store.Set("notANumber", std::numeric_limits<float>::quiet_NaN());
    store.Set("minusInfinity", -std::numeric_limits<float>::infinity());
    store.Set("GamePlayTime", std::string("61.5"));
    // Not valid UTF-8, and with a zero byte inside. The explicit length keeps the text from ending
    // at that zero.
    store.Set("bytes", std::string("\xff\x00\xfe", 3));
    store.Set(std::string("key\xc3", 4), std::string(""));
    const std::string text = PrefsToDocument(store).dump(2);

    MemoryPrefs back;
    // Must be gone afterwards: ReplaceAll drops keys the document lacks, which the comparison of
    // keys below proves.
    back.Set("stale", 1);
    ReplaceAll(back, PrefsFromDocument(text, CartPriceIsAnInt));
    EXPECT_EQ(back.Keys(), store.Keys());
    for (const std::string& key : store.Keys()) {
        const PrefValue a = *store.Get(key), b = *back.Get(key);
        // NaN is unequal to itself, so it is compared by kind instead of by value.
        if (const float* f = std::get_if<float>(&a); f && std::isnan(*f))
            EXPECT_TRUE(std::holds_alternative<float>(b) && std::isnan(std::get<float>(b))) << key;
        else
            EXPECT_EQ(a, b) << key;
    }
}

TEST(PrefsDocument, DamagedForeignOrWronglyTypedDocumentsAreRefusedByReason) {
    MemoryPrefs store;
    store.Set("CartPrice", 7);
    const json good = PrefsToDocument(store);
    // A document with these values and a checksum that matches them, so the later checks are reached.
    auto signed_ = [&](json values) {
        json d = good;
        // Computed before the values are moved into the document on the next line.
        d["checksum"] = SaveChecksum(values);
        d["values"] = std::move(values);
        return d.dump();
    };
    json tampered = good;
    // Changes a value and keeps the old checksum, so the two no longer match.
    tampered["values"][0]["value"] = 8;
    json newer = good;
    newer["version"] = kSaveVersion + 1;
    json foreign = good;
    foreign["format"] = "something-else";
    struct Case {
        std::string text, expected;
    };
    // The two number limits differ: 1e400 is too large even for a double and already fails in the
    // parser, while 1e300 parses and is then refused as a float. 1LL << 40 likewise parses but
    // does not fit an int.
    for (const Case& c : {
             Case{"{", "not a save: not valid JSON"},
             Case{"1e400", "not a save: not valid JSON"},
             Case{std::string(100, '[') + std::string(100, ']'), "not a save: nested deeper"},
             Case{"[]", "not a save of this game"},
             Case{foreign.dump(), "not a save of this game"},
             Case{newer.dump(), "the save was made by a newer version"},
             Case{tampered.dump(), "the save is damaged: its checksum does not match"},
             Case{signed_({{{"key", "CartPrice"}, {"type", "float"}, {"value", 7.5}}}),
                  "values[0]: \"CartPrice\" is a int in the game, not a float"},
             Case{signed_({{{"key", "n"}, {"type", "int"}, {"value", 1LL << 40}}}),
                  "values[0].value: outside the range of an int"},
             Case{signed_({{{"key", "f"}, {"type", "float"}, {"value", 1e300}}}),
                  "values[0].value: outside the range of a float"},
             Case{signed_({{{"key", "n"}, {"type", "int"}, {"value", 1}},
                           {{"key", "n"}, {"type", "int"}, {"value", 2}}}),
                  "values[1].key: \"n\" appears twice"},
             Case{signed_({{{"keyHex", "zz"}, {"type", "int"}, {"value", 1}}}),
                  "values[0].keyHex: must be pairs"},
             Case{signed_({{{"key", "s"}, {"type", "blob"}, {"value", 1}}}), "values[0].type: must be"},
             Case{signed_({{{"key", ""}, {"type", "int"}, {"value", 1}}}),
                  "values[0].key: must not be empty"},
         }) {
        try {
            PrefsFromDocument(c.text, CartPriceIsAnInt);
            ADD_FAILURE() << "accepted " << c.text.substr(0, 80);
        } catch (const PrefsDocumentError& error) {
            // rfind with position 0 matches at the start alone, so each expected text is a prefix
            // and the message may go on with details.
            EXPECT_EQ(std::string(error.what()).rfind(c.expected, 0), 0u) << error.what();
        }
    }
}

}  // namespace
