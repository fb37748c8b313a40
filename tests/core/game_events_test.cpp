// Event channels and listeners: order of delivery, registration with the enabled state, changes mid-raise.
#include "core/game_events/base_game_event_listener.h"
#include "platform/world.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;
using namespace Orvix::GameEvents::Scripts;

namespace {

// Connects listeners to event channels and records what each hears. The fixture shares one integer
// channel, and Listener builds an object whose response appends its name and the value to a common
// list, so the list shows both who was reached and in what order. Registration follows the enabled
// state: switching an object on adds its listener at the end, switching it off removes it, and a
// raise goes from the end to the start. The final test covers the other payload types in a world
// of its own.
struct GameEventsTest : ::testing::Test {
    World world;
    std::shared_ptr<Events::IntEvent> channel = std::make_shared<Events::IntEvent>();
    std::vector<std::string> heard;

    Listeners::IntListener& Listener(const std::string& name, bool withChannel = true) {
        GameObject& o = GameObject::Create(name);
        // Kept off while it is wired, because enabling is what registers the listener and it needs
        // its channel by then.
        o.SetActive(false);
        auto& listener = o.AddComponent<Listeners::IntListener>();
        if (withChannel) listener.gameEvent = channel;
        listener.eventResponse = std::make_shared<ResponseEvents::IntResponse>();
        // The name is captured by value, since the reference passed in may be gone when the event
        // is raised.
        listener.eventResponse->Add([this, name](int v) { heard.push_back(name + std::to_string(v)); });
        o.SetActive(true);
        return listener;
    }
};

TEST_F(GameEventsTest, LastRegisteredHearsFirstAndReEnablingMovesToTheFront) {
    auto& a = Listener("A");
    Listener("B");
    Listener("C");
    channel->Raise(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"C1", "B1", "A1"}));
    heard.clear();
    a.gameObject().SetActive(false);
    channel->Raise(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"C2", "B2"}));
    heard.clear();
    // With A off the order of registration was B, C. A now joins behind them, and the backward
    // raise gives A, C, B.
    a.gameObject().SetActive(true);
    channel->Raise(3);
    EXPECT_EQ(heard, (std::vector<std::string>{"A3", "C3", "B3"}));
}

TEST_F(GameEventsTest, DoubleRegistrationKeepsOneEntryAndMissingPartsDoNothing) {
    auto& a = Listener("A");
    // Enabling has already registered A, so this second call must leave a single entry, or A would
    // be heard twice below.
    channel->RegisterListener(&a);
    EXPECT_EQ(channel->ListenerCount(), 1u);
    Listener("N", false);  // no channel: never registers
    auto& mute = Listener("M");
    mute.eventResponse.reset();  // no response: ignores the event
    channel->Raise(7);
    EXPECT_EQ(heard, (std::vector<std::string>{"A7"}));
    // A and M. The missing response silences M but does not take it off the channel, while N has
    // no channel to join.
    EXPECT_EQ(channel->ListenerCount(), 2u);
}

TEST_F(GameEventsTest, UnregisteringFromAResponseAndRegisteringDuringARaise) {
    auto& a = Listener("A");
    auto& b = Listener("B");
    auto& late = Listener("L");
    late.gameObject().SetActive(false);
    b.eventResponse->Add([&](int) {
        // Runs as B's second response, after B1 is recorded. B leaves and L joins while the raise
        // is still going on, yet A must be reached exactly once and L not at all.
        channel->UnregisterListener(&b);
        late.gameObject().SetActive(true);  // registers now; heard from the next raise
    });
    channel->Raise(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"B1", "A1"}));
    heard.clear();
    channel->Raise(2);
    // A and L are left, with L registered last and so heard first.
    EXPECT_EQ(heard, (std::vector<std::string>{"L2", "A2"}));
    (void)a;
}

TEST_F(GameEventsTest, ADestroyedListenerLeavesTheChannel) {
    auto& a = Listener("A");
    Destroy(a.gameObject());
    // Gives the world a frame to carry out the destruction before the channel is raised.
    world.Step(0.016f);
    channel->Raise(1);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(channel->ListenerCount(), 0u);
}

TEST(GameEvents, VoidVectorStringAndTransformChannelsDeliverTheirPayload) {
    World world;
    auto voids = std::make_shared<Events::VoidEvent>();
    auto& vl = GameObject::Create("v").AddComponent<Listeners::VoidListener>();
    int count = 0;
    vl.eventResponse = std::make_shared<ResponseEvents::VoidResponse>();
    vl.eventResponse->Add([&](DataType::Void) { ++count; });
    // Unlike in the fixture, the object is already on when the channel arrives, so SetGameEvent
    // itself has to register the listener.
    vl.SetGameEvent(voids);
    voids->Raise();
    EXPECT_EQ(count, 1);

    auto vectors = std::make_shared<Events::Vector3Event>();
    auto& v3 = GameObject::Create("v3").AddComponent<Listeners::Vector3Listener>();
    glm::vec3 got{0};
    v3.eventResponse = std::make_shared<ResponseEvents::Vector3Response>();
    v3.eventResponse->Add([&](glm::vec3 v) { got = v; });
    v3.SetGameEvent(vectors);
    vectors->Raise({1, 2, 3});
    EXPECT_EQ(got, glm::vec3(1, 2, 3));

    auto strings = std::make_shared<Events::StringEvent>();
    auto& sl = GameObject::Create("s").AddComponent<Listeners::StringListener>();
    std::string text;
    sl.eventResponse = std::make_shared<ResponseEvents::StringResponse>();
    sl.eventResponse->Add([&](std::string s) { text = s; });
    sl.SetGameEvent(strings);
    strings->Raise("hi");
    EXPECT_EQ(text, "hi");

    auto transforms = std::make_shared<Events::TransformEvent>();
    auto& tl = GameObject::Create("t").AddComponent<Listeners::TransformListener>();
    Transform* seen = nullptr;
    tl.eventResponse = std::make_shared<ResponseEvents::TransformResponse>();
    tl.eventResponse->Add([&](Transform* t) { seen = t; });
    tl.SetGameEvent(transforms);
    transforms->Raise(&tl.transform());
    // The very same transform must arrive, so addresses are compared.
    EXPECT_EQ(seen, &tl.transform());
}

}  // namespace
