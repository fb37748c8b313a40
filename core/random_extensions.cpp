// RandomExtensions: random points, names, chances, colours, directions and weighted picks.
#include "core/random_extensions.h"

#include "platform/random.h"

#include <glm/glm.hpp>

namespace Orvix::Utilities::RandomExtensions {

namespace {
// Draws random points, names, chances, colours and directions, taking every draw from
// engine::Random. The name tables are built on first use inside accessor functions; Pick chooses
// an entry from them, and the public accessors expose the same lists. Apart from these tables the
// functions share no state of their own, but each call advances the engine's random sequence, so
// adding, removing or reordering draws changes what later calls get for the same seed.
const std::vector<std::string>& MaleNames() {
    // Alex and Chris are listed twice, so each is twice as likely as a name with a single entry.
    static const std::vector<std::string> list = {
        "Gabe",  "Cliff", "Tim",   "Alex",  "Chris", "Ben",   "Sam",    "Tom",    "Jack",   "Leo",   "Max",
        "Noah",  "Liam",  "Owen",  "Finn",  "Hugo",  "Ivan",  "Jake",   "Kyle",   "Luke",   "Mark",  "Nick",
        "Paul",  "Ryan",  "Sean",  "Theo",  "Will",  "Zack",  "Adam",   "Brad",   "Carl",   "Dean",  "Eric",
        "Fred",  "Glen",  "Hank",  "Ian",   "Joel",  "Karl",  "Lars",   "Mike",   "Neil",   "Omar",  "Pete",
        "Ralph", "Seth",  "Todd",  "Vic",   "Wade",  "Yuri",  "Alex",   "Chris",  "Aaron",  "Bruce", "Colin",
        "Derek", "Ethan", "Felix", "Grant", "Harry", "Isaac", "Jason",  "Kevin",  "Lewis",  "Mason", "Nolan",
        "Oscar", "Peter", "Quinn", "Roger", "Simon", "Trent", "Victor", "Walter", "Xavier", "Zane",  "Arthur",
    };
    return list;
}

// Being static, the list is built once, at the first call, and the returned reference stays valid
// until the program shuts down.
const std::vector<std::string>& FemaleNames() {
    static const std::vector<std::string> list = {
        "Emma",      "Olivia",  "Sophia",    "Ava",      "Isabella",  "Mia",       "Amelia",   "Harper",
        "Evelyn",    "Abigail", "Emily",     "Ella",     "Elizabeth", "Camila",    "Luna",     "Sofia",
        "Avery",     "Mila",    "Aria",      "Scarlett", "Penelope",  "Layla",     "Chloe",    "Victoria",
        "Madison",   "Eleanor", "Grace",     "Nora",     "Riley",     "Zoey",      "Hannah",   "Hazel",
        "Lily",      "Ellie",   "Violet",    "Lillian",  "Zoe",       "Stella",    "Aurora",   "Natalie",
        "Emilia",    "Everly",  "Leah",      "Aubrey",   "Willow",    "Addison",   "Lucy",     "Audrey",
        "Bella",     "Nova",    "Brooklyn",  "Paisley",  "Savannah",  "Claire",    "Skylar",   "Isla",
        "Genesis",   "Naomi",   "Elena",     "Caroline", "Eliana",    "Anna",      "Maya",     "Valentina",
        "Ruby",      "Kennedy", "Ivy",       "Ariana",   "Aaliyah",   "Cora",      "Madelyn",  "Alice",
        "Kinsley",   "Hailey",  "Gabriella", "Allison",  "Gianna",    "Serenity",  "Samantha", "Sarah",
        "Autumn",    "Quinn",   "Eva",       "Piper",    "Sophie",    "Sadie",     "Delilah",  "Josephine",
        "Nevaeh",    "Adeline", "Arya",      "Emery",    "Lydia",     "Clara",     "Vivian",   "Madeline",
        "Peyton",    "Julia",   "Rylee",     "Brielle",  "Reagan",    "Natalia",   "Jade",     "Athena",
        "Maria",     "Leilani", "Everleigh", "Liliana",  "Melanie",   "Mackenzie", "Hadley",   "Raelynn",
        "Kaylee",    "Rose",    "Arianna",   "Isabelle", "Melody",    "Eliza",     "Lyla",     "Katherine",
        "Aubree",    "Adalynn", "Kylie",     "Faith",    "Mary",      "Margaret",  "Ximena",   "Iris",
        "Alexandra", "Jasmine", "Charlie",   "Amaya",    "Taylor",    "Isabel",    "Ashley",   "Khloe",
        "Ryleigh",   "Alexa",   "Amara",     "Valeria",
    };
    return list;
}

const std::vector<std::string>& CityNames() {
    static const std::vector<std::string> list = {
        "Alabama",   "New York",   "Old York",     "Bangkok",     "Lisbon",    "Paris",     "London",
        "Berlin",    "Madrid",     "Rome",         "Vienna",      "Prague",    "Oslo",      "Stockholm",
        "Helsinki",  "Dublin",     "Warsaw",       "Athens",      "Cairo",     "Tokyo",     "Kyoto",
        "Osaka",     "Seoul",      "Busan",        "Beijing",     "Shanghai",  "Hong Kong", "Singapore",
        "Jakarta",   "Manila",     "Hanoi",        "Delhi",       "Mumbai",    "Dhaka",     "Karachi",
        "Tehran",    "Baghdad",    "Istanbul",     "Ankara",      "Moscow",    "Kyiv",      "Minsk",
        "Riga",      "Tallinn",    "Vilnius",      "Sofia",       "Bucharest", "Budapest",  "Zagreb",
        "Belgrade",  "Sarajevo",   "Tirana",       "Skopje",      "Valletta",  "Nicosia",   "Amsterdam",
        "Brussels",  "Luxembourg", "Bern",         "Zurich",      "Geneva",    "Milan",     "Naples",
        "Venice",    "Florence",   "Porto",        "Seville",     "Valencia",  "Barcelona", "Marseille",
        "Lyon",      "Nice",       "Hamburg",      "Munich",      "Cologne",   "Frankfurt", "Copenhagen",
        "Reykjavik", "Edinburgh",  "Glasgow",      "Cardiff",     "Belfast",   "Toronto",   "Montreal",
        "Vancouver", "Ottawa",     "Chicago",      "Boston",      "Denver",    "Dallas",    "Houston",
        "Austin",    "Phoenix",    "Seattle",      "Portland",    "Atlanta",   "Miami",     "Orlando",
        "Detroit",   "Memphis",    "Nashville",    "Mexico City", "Havana",    "Bogota",    "Lima",
        "Quito",     "Santiago",   "Buenos Aires", "Montevideo",  "Caracas",   "Sydney",    "Melbourne",
        "Perth",     "Auckland",   "Wellington",   "Nairobi",     "Lagos",     "Accra",     "Dakar",
        "Tunis",     "Algiers",    "Casablanca",   "Cape Town",   "Durban",    "Harare",    "New Clayton",
    };
    return list;
}

// The integer Range leaves out its upper end, so the size itself can be passed and the index stays
// within the list. The list must not be empty, and it must outlive the returned reference, as the
// static tables do.
const std::string& Pick(const std::vector<std::string>& list) {
    return list[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}
}  // namespace

// Returns the very table GetRandomName draws from, not a copy, so tests can check a drawn name
// against it.
const std::vector<std::string>& MaleFirstNames() {
    return MaleNames();
}
const std::vector<std::string>& FemaleFirstNames() {
    return FemaleNames();
}
// These are the entries GetRandomCityName picks from.
const std::vector<std::string>& PlaceNames() {
    return CityNames();
}

// The two axes are drawn independently and z is fixed at 0. A braced list is evaluated left to
// right, so x is drawn before y.
glm::vec3 GetRandomPositionWithinRectangle(float xMin, float xMax, float yMin, float yMax) {
    return {engine::Random::Range(xMin, xMax), engine::Random::Range(yMin, yMax), 0};
}

// Only x and y of the corners count; their z is ignored and the result lies at z 0.
glm::vec3 GetRandomPositionWithinRectangle(const glm::vec3& lowerLeft, const glm::vec3& upperRight) {
    return GetRandomPositionWithinRectangle(lowerLeft.x, upperRight.x, lowerLeft.y, upperRight.y);
}

// Each axis gets its own draw, so the result lies anywhere in the box spanned by the two points:
// between (0, 0, 0) and (10, 10, 0) it can be (2, 9, 0).
glm::vec3 GetRandomPositionInLine(const glm::vec3& startPos, const glm::vec3& endPos) {
    return {engine::Random::Range(startPos.x, endPos.x), engine::Random::Range(startPos.y, endPos.y),
            engine::Random::Range(startPos.z, endPos.z)};
}

std::string GetRandomName(bool isOnlyMale, bool isRandomGender, bool withSurname) {
    // isOnlyMale matters only when isRandomGender is false, and the latter defaults to true.
    // Range(0, 2) gives 0 or 1, with 1 standing for male; a fixed gender uses no draw.
    const bool male = isRandomGender ? engine::Random::Range(0, 2) == 1 : isOnlyMale;
    // Copies the picked entry, because the surname is appended to it and the shared table must
    // stay unchanged.
    std::string name = Pick(male ? MaleNames() : FemaleNames());
    if (withSurname) {
        // The letter string is kept as written (V before X, Y before W): each letter is still drawn once.
        static const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVXYWZ";
        name += ' ';
        // The surname is a single initial, so "Emma" may become "Emma K."; the 26 letters give
        // indices 0 to 25.
        name += letters[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(letters.size())))];
        name += '.';
    }
    return name;
}

std::string GetRandomCityName() {
    return Pick(CityNames());
}

// With chance 30 and chanceMax 100, the draws 0 to 29 succeed, which is 30 in 100. For a positive
// chanceMax, a chance of 0 or less fails every time and one of chanceMax or more succeeds every
// time.
bool TestChance(int chance, int chanceMax) {
    return engine::Random::Range(0, chanceMax) < chance;
}

// Red, green and blue are drawn separately, while alpha stays 1 so that the colour is fully
// opaque.
engine::Color GetRandomColor() {
    return {engine::Random::value(), engine::Random::value(), engine::Random::value(), 1};
}

namespace {
// Dividing a zero vector by its length would give NaN components, so it is returned as zero
// instead.
glm::vec3 NormalisedOrZero(glm::vec3 v) {
    const float length = glm::length(v);
    return length > 0 ? v / length : glm::vec3(0);
}
}  // namespace

glm::vec3 GetRandomDir() {
    return NormalisedOrZero({engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f), 0});
}

// Works like GetRandomDir but in the XZ plane, with y held at 0.
glm::vec3 GetRandomDirXZ() {
    return NormalisedOrZero({engine::Random::Range(-1.0f, 1.0f), 0, engine::Random::Range(-1.0f, 1.0f)});
}

}  // namespace Orvix::Utilities::RandomExtensions
