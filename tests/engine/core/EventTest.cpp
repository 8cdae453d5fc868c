/*
 * Covers listener order, removal during a call, scoped connections, and subscribing from several
 * threads while the event fires.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Event.h"

namespace {

TEST(EngineEvent, ListenersRunInOrderAndMayRemoveThemselves) {
    Event<int> e;
    std::vector<int> seen;
    ListenerId first = 0;
    // The lambda captures first by reference because the id exists only once AddListener has
    // returned. Removing itself mid-call must not make the event skip the next listener, hence 1
    // and then 10.
    first = e.AddListener([&](int v) {
        seen.push_back(v);
        e.RemoveListener(first);
    });
    e.AddListener([&](int v) { seen.push_back(v * 10); });
    e.Invoke(1);
    e.Invoke(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 10, 20}));
    {
        auto scoped = e.Connect([&](int v) { seen.push_back(-v); });
        e.Invoke(3);
    }
    e.Invoke(4);
    EXPECT_EQ(seen, (std::vector<int>{1, 10, 20, 30, -3, 40}));
    e.RemoveAllListeners();
    EXPECT_EQ(e.GetListenerCount(), 0u);
}

TEST(EngineEvent, AtomicEventSurvivesConcurrentSubscribers) {
    AtomicEvent<> e;
    std::atomic<int> calls{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                ListenerId id = e.AddListener([&] { ++calls; });
                // Odd rounds remove their listener, so each thread leaves 100 and four leave 400.
                if (i % 2) e.RemoveListener(id);
            }
        });
    for (int i = 0; i < 100; ++i) e.Invoke();
    for (auto& t : threads) t.join();
    EXPECT_EQ(e.GetListenerCount(), 400u);
    // The calls counted during the race depend on timing, so only a fresh count can be compared.
    calls = 0;
    e.Invoke();
    EXPECT_EQ(calls.load(), 400);
}

}  // namespace
