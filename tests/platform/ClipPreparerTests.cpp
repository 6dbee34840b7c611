/*
 * Checks that a ClipPreparer makes its clips on a thread other than the caller's, in the order
 * given, and that it can be stopped part way. The clips come from a Made, whose generators note
 * their name and thread under a mutex. The tests watch that record to learn how far the background
 * work has come, and read it without the lock only once the work is over.
 */
#include "platform/audio/ClipPreparer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace Platform;

namespace
{
    // Clips whose generators note their name and thread, and may be held until released.
    struct Made
    {
        std::mutex mutex;
        std::condition_variable changed;
        std::vector<std::string> names;
        std::vector<std::thread::id> threads;
        bool held = false;

        std::shared_ptr<const AudioClip> Clip(const std::string& name)
        {
            return std::make_shared<const AudioClip>(name, 100, 2, [this, name] {
                std::unique_lock lock(mutex);
                names.push_back(name);
                threads.push_back(std::this_thread::get_id());
                changed.notify_all();
                // Waiting gives up the mutex, so WaitFor can see the noted name while this
                // generator is still held. With held false it passes straight through.
                changed.wait(lock, [this] { return !held; });
                return std::vector<float>{0.5f, -0.5f};
            });
        }

        // Waits (bounded) until count clips were made or begun.
        bool WaitFor(std::size_t count)
        {
            std::unique_lock lock(mutex);
            return changed.wait_for(lock, std::chrono::seconds(20), [&] { return names.size() >= count; });
        }

        void Release()
        {
            std::lock_guard lock(mutex);
            held = false;
            changed.notify_all();
        }
    };
}

TEST(ClipPreparer, MakesEveryClipInOrderOffTheCallingThreadAndOnlyOnce)
{
    Made made;
    auto theme = made.Clip("theme");
    auto click = made.Clip("click");
    // The null entry is passed over: two names come from three entries.
    ClipPreparer preparer({theme, nullptr, click});
    ASSERT_TRUE(made.WaitFor(2));
    while (!preparer.Done())
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(made.names, (std::vector<std::string>{"theme", "click"}));
    for (const auto id : made.threads)
    {
        EXPECT_NE(id, std::this_thread::get_id());
    }
    // Played now: the samples are there and nothing is made again.
    EXPECT_EQ(click->data(), (std::vector<float>{0.5f, -0.5f}));
    EXPECT_EQ(made.names.size(), 2u);
}

TEST(ClipPreparer, GoingAwayStopsAfterTheClipInHand)
{
    Made made;
    made.held = true;
    auto first = made.Clip("first");
    auto second = made.Clip("second");
    {
        ClipPreparer preparer({first, second});
        EXPECT_TRUE(made.WaitFor(1));
        EXPECT_FALSE(preparer.Done());
        // Stop comes before Release. While the first generator is held the second clip cannot
        // begin, so the request is in place before the preparer could move on.
        preparer.Stop();
        made.Release();
    }
    EXPECT_EQ(made.names, (std::vector<std::string>{"first"}));
    EXPECT_EQ(first->data().size(), 2u);
}
