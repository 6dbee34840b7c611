/*
 * Checks events and reactive properties: who is called, in what order, and when a subscription
 * ends. An event calls its handlers on each raise, while a property first hands a new subscriber
 * its current value and then only changes. Subscriptions are handles whose end stops the calls,
 * and a property can also be awaited as a task through FirstAsync.
 */
#include "platform/async/CancellationToken.h"
#include "platform/reactive/Event.h"
#include "platform/reactive/ReactiveProperty.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Platform;

namespace
{
    enum class NetworkState
    {
        Reachable = 0,
        NotReachable = 1,
    };
}

TEST(Event, HandlersRunInOrderAndMayEndSubscriptionsWhileRaised)
{
    Event<int> onScore;
    std::vector<std::string> calls;
    // Declared ahead of the handlers, which capture these handles by reference and change them in
    // the middle of a raise.
    Subscription b;
    Subscription added;
    Subscription a = onScore.Subscribe([&](int v) {
        calls.push_back("a" + std::to_string(v));
        a.Dispose(); // itself
        b.Dispose(); // a later one
    });
    b = onScore.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
    Subscription c = onScore.Subscribe([&](int v) {
        calls.push_back("c" + std::to_string(v));
        // Added while raised: first called by the next raise.
        added = onScore.Subscribe([&](int w) { calls.push_back("d" + std::to_string(w)); });
    });

    onScore.Raise(1);
    // a ends itself and b, so b is passed over although it was subscribed when the raise began; c
    // still runs, and the d it adds waits for the next raise.
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "c1"}));
    calls.clear();
    // Without this, c would run again in the second raise, leaving c2 in the list and replacing
    // the handle of d.
    c.Dispose();
    onScore.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"d2"}));
    EXPECT_EQ(onScore.Count(), 1u);
}

TEST(Event, SubscriptionEndsWithItsHandleAndOutlivesTheEvent)
{
    int calls = 0;
    // Declared outside the block so that the handle is still held after its event is gone.
    Subscription outliving;
    {
        Event<> onClosed;
        {
            auto scoped = onClosed.Subscribe([&] { ++calls; });
            onClosed.Raise();
        }
        // The scoped handle has ended by now, so this raise reaches nobody and the count stays at
        // 1.
        onClosed.Raise();
        outliving = onClosed.Subscribe([&] { ++calls; });
    }
    // The event no longer exists here; ending the subscription must not touch it.
    outliving.Dispose();
    EXPECT_EQ(calls, 1);
}

TEST(ReactiveProperty, NewSubscriberGetsTheCurrentValueThenOnlyChanges)
{
    ReactiveProperty<NetworkState> reachability(NetworkState::NotReachable);
    std::vector<NetworkState> seen;
    auto subscription = reachability.Subscribe([&](NetworkState s) { seen.push_back(s); });
    reachability.SetValue(NetworkState::NotReachable);
    reachability.SetValue(NetworkState::Reachable);
    reachability.SetValue(NetworkState::Reachable);
    reachability.SetValue(NetworkState::NotReachable);
    // Four values are set but two repeat the current one, so the list has the first value and two
    // changes.
    EXPECT_EQ(seen, (std::vector<NetworkState>{NetworkState::NotReachable, NetworkState::Reachable,
                                               NetworkState::NotReachable}));
}

TEST(ReactiveProperty, SkipTheCurrentValueAndKeepOnlySome)
{
    ReactiveProperty<NetworkState> reachability(NetworkState::Reachable);
    int syncs = 0;
    // Skip stands first so that it drops the current value whatever it is. After Where, a start at
    // NotReachable would be filtered out and Skip would swallow the first real Reachable instead.
    auto subscription = reachability.Skip(1)
                            .Where([](NetworkState s) { return s == NetworkState::Reachable; })
                            .Subscribe([&](NetworkState) { ++syncs; });
    EXPECT_EQ(syncs, 0);
    reachability.SetValue(NetworkState::NotReachable);
    EXPECT_EQ(syncs, 0);
    reachability.SetValue(NetworkState::Reachable);
    EXPECT_EQ(syncs, 1);
}

TEST(ReactiveProperty, FirstMatchingValueAsATask)
{
    auto isReachable = [](NetworkState s) { return s == NetworkState::Reachable; };
    ReactiveProperty<NetworkState> reachability(NetworkState::NotReachable);

    auto waiting = reachability.Where(isReachable).FirstAsync();
    EXPECT_FALSE(waiting.IsCompleted());
    reachability.SetValue(NetworkState::Reachable);
    ASSERT_TRUE(waiting.IsCompletedSuccessfully());
    EXPECT_EQ(waiting.Result(), NetworkState::Reachable);

    // At once when the current value matches.
    EXPECT_TRUE(reachability.Where(isReachable).FirstAsync().IsCompletedSuccessfully());

    CancellationTokenSource cts;
    reachability.SetValue(NetworkState::NotReachable);
    // The current value does not match, so the task is still pending when the token is cancelled.
    auto cancelled = reachability.Where(isReachable).FirstAsync(cts.Token());
    cts.Cancel();
    EXPECT_TRUE(cancelled.IsCanceled());

    Task<NetworkState> orphan;
    {
        ReactiveProperty<NetworkState> gone(NetworkState::NotReachable);
        orphan = gone.Where(isReachable).FirstAsync();
    }
    // Once the property is destroyed no value can come, so the pending task is cancelled rather
    // than left waiting for ever.
    EXPECT_TRUE(orphan.IsCanceled());
}
