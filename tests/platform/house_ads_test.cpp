// The house ad network: its inventory document, loads against a real loopback server and against a client
// that answers later on the main thread (as a page's does), and the cards it shows over the game.
#include "platform/house_ads.h"

#include "platform/house_ad_card.h"
#include "platform/native/curl_http.h"
#include "platform/native/static_server.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "support/process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

using engine::AdEventKind;
using engine::AdFormat;
using engine::Ads;

namespace {

// Drives the house ad network from inventory text to finished cards and checks the events a game
// would hear. The fixture serves this inventory over loopback, subscribes to the events of all
// three formats and writes each one to a single list of strings. A test installs a backend, loads,
// steps the world so that queued events are delivered, then shows an ad and presses its buttons.
// Events arrive only while the world steps, so each check on the list follows a step.
const char* kInventory = R"({"creatives": [
  {"id": "r1", "network": "House", "format": "rewarded", "title": "Loop Rush", "duration": 2, "revenue": 0.02},
  {"id": "i1", "network": "House", "format": "interstitial", "title": "Rails", "duration": 1.5},
  {"id": "b1", "network": "House", "format": "banner", "title": "Strip"}
]})";

// Unusable entries are dropped one by one with a warning; parsing fails as a whole only if the
// document has the wrong shape or nothing usable is left.
TEST(HouseInventory, KeepsUsableCreativesAndSaysWhyTheRestAreSkipped) {
    struct Case {
        const char* body;
        const char* error;  // nullptr: parses
        std::size_t creatives;
    };
    // The fifth document has six entries and keeps only "a". The others fail on a missing id, a
    // duration of 600, an accent of "red", a negative revenue and a numeric title.
    const Case cases[] = {
        {"not json", "not JSON", 0},
        {"[1, 2]", "not a JSON object", 0},
        {R"({"creatives": {}})", "no list of creatives", 0},
        {R"({"creatives": [{"id": "x", "format": "video"}]})", "no usable creative", 0},
        {R"({"creatives": [{"id": "a", "format": "rewarded"}, {"format": "banner"},
            {"id": "c", "format": "banner", "duration": 600}, {"id": "d", "format": "banner", "accent": "red"},
            {"id": "e", "format": "interstitial", "revenue": -1}, {"id": "f", "format": "banner", "title": 7}]})",
         nullptr, 1},
        {kInventory, nullptr, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        std::string error, warnings;
        auto inventory = engine::ParseHouseInventory(c.body, &error, &warnings);
        if (c.error) {
            EXPECT_FALSE(inventory);
            EXPECT_EQ(error, c.error);
        } else {
            // ASSERT rather than EXPECT, because the next line dereferences the inventory.
            ASSERT_TRUE(inventory) << error;
            EXPECT_EQ(inventory->creatives.size(), c.creatives);
        }
    }
    std::string warnings;
    // The index must match the fifth case above. Passing nullptr shows that the error text is
    // optional.
    engine::ParseHouseInventory(cases[4].body, nullptr, &warnings);
    // Indices count from zero in the document as written, including skipped entries, so [5] is the
    // sixth.
    EXPECT_NE(warnings.find("creatives[1] skipped: no id"), std::string::npos) << warnings;
    EXPECT_NE(warnings.find("creatives[5] skipped"), std::string::npos) << warnings;
    const auto defaults =
        engine::ParseHouseInventory(R"({"creatives": [{"id": "i", "format": "interstitial"}]})");
    ASSERT_TRUE(defaults);
    // An interstitial that names no duration gets three seconds.
    EXPECT_EQ(defaults->creatives[0].duration, 3.0f);
}

// A world whose dispatcher the package delivers to, the house backend on a served inventory.
class HouseAdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the server starts.
        std::ofstream(dir / "inventory.json") << kInventory;
        engine::StaticServer::Options o;
        o.root = dir.path();
        server = std::make_unique<engine::StaticServer>(o);
        // Comes before any backend is installed, so that there is a queue for its events to go to.
        Ads::Connect(world.dispatcher().remote());
        // Each handler captures its format by value, so one list can tell the three formats apart.
        // Seven events for three formats give 21 tokens.
        for (AdFormat f : {AdFormat::Rewarded, AdFormat::Interstitial, AdFormat::Banner}) {
            auto& on = Ads::Events(f);
            tokens.push_back(on.OnAdLoadedEvent.Add(
                [this, f](std::string, engine::AdInfo i) { Heard(f, "loaded:" + i.networkName); }));
            tokens.push_back(
                on.OnAdLoadFailedEvent.Add([this, f](std::string, engine::AdError) { Heard(f, "failed"); }));
            tokens.push_back(
                on.OnAdDisplayedEvent.Add([this, f](std::string, engine::AdInfo) { Heard(f, "displayed"); }));
            tokens.push_back(on.OnAdDisplayFailedEvent.Add(
                [this, f](std::string, engine::AdError, engine::AdInfo) { Heard(f, "display failed"); }));
            tokens.push_back(on.OnAdRevenuePaidEvent.Add([this, f](std::string, engine::AdInfo i) {
                Heard(f, "revenue:" + std::to_string(i.revenue));
            }));
            tokens.push_back(
                on.OnAdHiddenEvent.Add([this, f](std::string, engine::AdInfo) { Heard(f, "hidden"); }));
            tokens.push_back(on.OnAdReceivedRewardEvent.Add(
                [this, f](std::string, engine::AdReward, engine::AdInfo) { Heard(f, "reward"); }));
        }
    }
    void TearDown() override {
        // The backend goes first, while the event connection and the handlers it may still reach
        // are in place.
        Ads::SetBackend(nullptr);
        Ads::Disconnect();
        for (AdFormat f : {AdFormat::Rewarded, AdFormat::Interstitial, AdFormat::Banner}) {
            auto& on = Ads::Events(f);
            // The list does not record which event issued a token, so each is offered to all of
            // them. The events outlive the fixture and the handlers capture this, so none may stay
            // behind.
            for (auto t : tokens) {
                on.OnAdLoadedEvent.Remove(t);
                on.OnAdLoadFailedEvent.Remove(t);
                on.OnAdDisplayedEvent.Remove(t);
                on.OnAdDisplayFailedEvent.Remove(t);
                on.OnAdRevenuePaidEvent.Remove(t);
                on.OnAdHiddenEvent.Remove(t);
                on.OnAdReceivedRewardEvent.Remove(t);
            }
        }
    }
    engine::HouseAds& Install(const std::string& url) {
        engine::HouseAds::Options o;
        o.inventoryUrl = url;
        auto backend = std::make_unique<engine::HouseAds>(o, std::make_unique<engine::CurlHttp>());
        // Taken before the move. Moving the unique_ptr hands over ownership without moving the
        // object, so the reference holds until the next SetBackend.
        engine::HouseAds& house = *backend;
        Ads::SetBackend(std::move(backend));
        return house;
    }
    void Heard(AdFormat f, const std::string& what) {
        // Checks on every event that it was delivered on the thread that steps the world.
        EXPECT_EQ(std::this_thread::get_id(), mainThread) << what;
        heard.push_back(std::string(engine::AdFormatName(f)) + " " + what);
    }
    // Steps frames until `count` events have been heard (the HTTP client answers in its own time).
    void AwaitEvents(std::size_t count) {
        // Gives up after 1000 rounds, at least two seconds, without reporting it; the caller's own
        // check on heard then fails. count is the total in the list, not the number of new events.
        for (int i = 0; i < 1000 && heard.size() < count; ++i) {
            world.Step(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    void RunFor(float seconds) {
        // Adding 0.5 rounds to the nearest frame, so that a product just under a whole number does
        // not lose one: 1.8 seconds is 108 frames.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) world.Step(1.0f / 60);
    }

    // Declared first, so the directory is removed only after the server using it is gone.
    testing_support::TempDir dir{"loopline-house"};
    std::unique_ptr<engine::StaticServer> server;
    engine::World world;
    std::vector<std::string> heard;
    std::vector<engine::Event<>::Token> tokens;
    std::thread::id mainThread = std::this_thread::get_id();
};

TEST_F(HouseAdsTest, WithoutAWorkingInventoryEveryLoadFails) {
    // Three ways to have no inventory: no address at all, a missing file on a working server, and
    // a port where no server is expected.
    for (const std::string& url : {std::string(), server->origin() + "/missing.json",
                                   std::string("http://127.0.0.1:1/inventory.json")}) {
        SCOPED_TRACE(url);
        // Each round counts its events from zero, and Install replaces the backend of the round
        // before.
        heard.clear();
        engine::HouseAds& house = Install(url);
        house.Load(AdFormat::Rewarded, "video");
        AwaitEvents(1);
        EXPECT_EQ(heard, std::vector<std::string>{"REWARDED failed"});
        EXPECT_FALSE(house.IsReady(AdFormat::Rewarded, "video"));
        // Showing without a loaded ad is reported as an event too, which makes it the second in
        // the list.
        house.Show(AdFormat::Rewarded, "video");
        AwaitEvents(2);
        EXPECT_EQ(heard.back(), "REWARDED display failed");
    }
}

// Answers each fetch only when told to, on the calling thread: the page's one-thread client.
class DeferredHttp : public engine::HttpBackend {
public:
    void Fetch(engine::HttpRequest, std::function<void(engine::HttpResponse)> done) override {
        pending.push_back(std::move(done));
    }
    void Answer(engine::HttpResponse::Result result, const std::string& body = "") {
        ASSERT_FALSE(pending.empty());
        // Taken out of the list before it is called, because the callback may start another fetch
        // and so change pending.
        auto done = std::move(pending.front());
        pending.erase(pending.begin());
        engine::HttpResponse response;
        response.result = result;
        response.body = body;
        done(std::move(response));
    }
    std::vector<std::function<void(engine::HttpResponse)>> pending;
};

TEST_F(HouseAdsTest, OnOneThreadLoadsWaitOnOneFetchAndAFailedOneIsAskedForAgain) {
    auto http = std::make_unique<DeferredHttp>();
    // The backend owns the client after the moves below; this reference stays valid as long as
    // that backend is installed.
    DeferredHttp& client = *http;
    engine::HouseAds::Options o;
    o.inventoryUrl = "http://page.invalid/inventory.json";
    auto backend = std::make_unique<engine::HouseAds>(o, std::move(http));
    engine::HouseAds& house = *backend;
    Ads::SetBackend(std::move(backend));

    house.Load(AdFormat::Rewarded, "video");
    house.Load(AdFormat::Interstitial, "inter");
    ASSERT_EQ(client.pending.size(), 1u) << "one fetch for the loads that wait";
    client.Answer(engine::HttpResponse::Result::Network);
    // The answer only queues the events; this step delivers them, in the order of the loads.
    world.Step(1.0f / 60);
    EXPECT_EQ(heard, (std::vector<std::string>{"REWARDED failed", "INTER failed"}));

    house.Load(AdFormat::Rewarded, "video");
    ASSERT_EQ(client.pending.size(), 1u) << "a failed inventory is fetched again";
    client.Answer(engine::HttpResponse::Result::Ok, kInventory);
    // The inventory has arrived by now, so this load is served from it and starts no fetch.
    house.Load(AdFormat::Banner, "banner");
    world.Step(1.0f / 60);
    EXPECT_TRUE(client.pending.empty()) << "a fetched inventory is kept";
    EXPECT_EQ(heard.size(), 4u);
    EXPECT_EQ(heard[2], "REWARDED loaded:House");
    EXPECT_EQ(heard[3], "BANNER loaded:House");
    EXPECT_TRUE(house.IsReady(AdFormat::Rewarded, "video"));
}

TEST_F(HouseAdsTest, ARewardedCardGrantsAtTheEndOfItsCountdownThenOffersItsCloseButton) {
    engine::HouseAds& house = Install(server->origin() + "/inventory.json");
    house.Load(AdFormat::Rewarded, "video");
    AwaitEvents(1);
    ASSERT_EQ(heard, std::vector<std::string>{"REWARDED loaded:House"});
    ASSERT_TRUE(house.IsReady(AdFormat::Rewarded, "video"));
    house.Show(AdFormat::Rewarded, "video");
    ASSERT_NE(house.card(), nullptr);
    EXPECT_FALSE(house.IsReady(AdFormat::Rewarded, "video")) << "a shown ad is used up";
    // Showing queues both events and this step delivers them. std::to_string prints six decimals,
    // so 0.02 reads as 0.020000.
    world.Step(1.0f / 60);
    EXPECT_EQ(heard, (std::vector<std::string>{"REWARDED loaded:House", "REWARDED displayed",
                                               "REWARDED revenue:0.020000"}));
    EXPECT_FALSE(house.card()->closeButton()->gameObject().activeSelf());
    EXPECT_TRUE(house.card()->skipButton()->gameObject().activeSelf());
    // With the step above this makes 109 frames, about 1.82 of the 2 seconds. The next 18 frames
    // bring it to about 2.12, past the end.
    RunFor(1.8f);
    EXPECT_EQ(heard.size(), 3u) << "no reward before the end";
    RunFor(0.3f);
    EXPECT_EQ(heard.back(), "REWARDED reward");
    EXPECT_TRUE(house.card()->closeButton()->gameObject().activeSelf());
    EXPECT_FALSE(house.card()->skipButton()->gameObject().activeSelf());
    house.card()->closeButton()->onClick.Invoke();
    // Two steps leave time both for the event to be delivered and for the card to go.
    world.Step(1.0f / 60);
    world.Step(1.0f / 60);
    EXPECT_EQ(heard.back(), "REWARDED hidden");
    EXPECT_EQ(house.card(), nullptr);
}

TEST_F(HouseAdsTest, SkippingARewardedCardClosesItWithoutTheReward) {
    engine::HouseAds& house = Install(server->origin() + "/inventory.json");
    house.Load(AdFormat::Rewarded, "video");
    AwaitEvents(1);
    house.Show(AdFormat::Rewarded, "video");
    RunFor(1);
    house.card()->skipButton()->onClick.Invoke();
    // Runs well past the two-second countdown, so a reward granted late despite the skip would
    // show up in the count.
    RunFor(3);
    EXPECT_EQ(heard.back(), "REWARDED hidden");
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "REWARDED reward"), 0);
}

TEST_F(HouseAdsTest, AnInterstitialOffersItsCloseButtonAfterItsDurationAndTheBannerIsAStrip) {
    engine::HouseAds& house = Install(server->origin() + "/inventory.json");
    house.Load(AdFormat::Interstitial, "inter");
    house.CreateBanner("banner", engine::BannerPosition::BottomCenter);
    // Creating the banner loads it as well, so two events are awaited: one for each format.
    AwaitEvents(2);
    house.Show(AdFormat::Interstitial, "inter");
    house.ShowBanner("banner");
    ASSERT_NE(house.card(), nullptr);
    ASSERT_NE(house.banner(), nullptr);
    // An interstitial has no skip button at all, whereas a rewarded card has one and hides it at
    // the end.
    EXPECT_EQ(house.card()->skipButton(), nullptr);
    // 84 frames are 1.4 seconds, just short of the 1.5 in the inventory; 12 more make 1.6.
    RunFor(1.4f);
    EXPECT_FALSE(house.card()->closeButton()->gameObject().activeSelf());
    RunFor(0.2f);
    EXPECT_TRUE(house.card()->closeButton()->gameObject().activeSelf());
    house.HideBanner("banner");
    world.Step(1.0f / 60);
    EXPECT_EQ(house.banner(), nullptr);
}

}  // namespace
