/*
 * Tests the hub that hands SDL events to registered listeners, calling Dispatch directly so that
 * no window or event queue is needed. Several listeners append to one shared journal, which makes
 * the order of calls across them visible as a single list.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/SdlEvents.h"

namespace {

struct Listener : SdlEventListener {
    std::string name;
    std::vector<std::string>* journal;
    std::function<void()> onEvent;
    Listener(std::string n, std::vector<std::string>* j) : name(std::move(n)), journal(j) {}
    void OnSdlEvent(const SDL_Event& e) override {
        journal->push_back(name + ":" + std::to_string(e.type));
        // The hook runs after the journal entry, so a listener that removes itself here has
        // already been recorded.
        if (onEvent) onEvent();
    }
};

class SdlEventsTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The hub outlives the fixture, so pointers to its members must not stay registered. Some
        // may already be gone or were never added.
        for (Listener* l : {&a, &b, &c}) SdlEvents::Instance().RemoveListener(l);
    }
    SDL_Event Event(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        return e;
    }
    std::vector<std::string> journal;
    Listener a{"a", &journal}, b{"b", &journal}, c{"c", &journal};
};

TEST_F(SdlEventsTest, EveryListenerHearsEachEventInTheOrderItRegistered) {
    auto& hub = SdlEvents::Instance();
    // Counts are compared with this base, since other listeners may already be registered.
    const size_t base = hub.listenerCount();
    hub.AddListener(&b);
    hub.AddListener(&a);
    hub.AddListener(&b);  // twice: still once
    EXPECT_EQ(hub.listenerCount(), base + 2);
    hub.Dispatch(Event(SDL_KEYDOWN));
    hub.Dispatch(Event(SDL_KEYUP));
    EXPECT_EQ(journal, (std::vector<std::string>{"b:" + std::to_string(SDL_KEYDOWN), "a:" + std::to_string(SDL_KEYDOWN),
                                                 "b:" + std::to_string(SDL_KEYUP), "a:" + std::to_string(SDL_KEYUP)}));
    hub.RemoveListener(&b);
    hub.RemoveListener(&b);  // unknown now: harmless
    journal.clear();
    hub.Dispatch(Event(SDL_QUIT));
    EXPECT_EQ(journal, (std::vector<std::string>{"a:" + std::to_string(SDL_QUIT)}));
}

TEST_F(SdlEventsTest, ListenersMayChangeTheListWhileAnEventIsHandedOut) {
    auto& hub = SdlEvents::Instance();
    hub.AddListener(&a);
    hub.AddListener(&b);
    // a removes b (b must not hear this event) and itself, and adds c (who hears the next one).
    a.onEvent = [&] {
        hub.RemoveListener(&b);
        hub.RemoveListener(&a);
        hub.AddListener(&c);
    };
    // Dispatch has to cope with its list changing underneath it: b is skipped although it was
    // registered when the event began, and c has to wait for the next one.
    hub.Dispatch(Event(SDL_MOUSEMOTION));
    EXPECT_EQ(journal, (std::vector<std::string>{"a:" + std::to_string(SDL_MOUSEMOTION)}));
    journal.clear();
    hub.Dispatch(Event(SDL_MOUSEMOTION));
    EXPECT_EQ(journal, (std::vector<std::string>{"c:" + std::to_string(SDL_MOUSEMOTION)}));
}

}  // namespace
