/*
 * Checks that captures receive what is logged while they exist, from more than one thread, and
 * that tagged lines have a fixed shape. Captures may be nested, and a line then reaches both.
 */
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

using namespace Platform;

TEST(Log, CaptureSeesEveryKindInOrderAndStopsWhenGone)
{
    LogCapture outer;
    {
        LogCapture inner;
        Log::Info("one");
        Log::Warning("two");
        Log::Error("three");
        Log::Exception(std::runtime_error("four"));
        // Entries are taken out while the inner capture still exists; the exception is stored with
        // its what() text as the message.
        auto entries = inner.Entries();
        ASSERT_EQ(entries.size(), 4u);
        EXPECT_EQ(entries[0].Type, LogType::Log);
        EXPECT_EQ(entries[1].Type, LogType::Warning);
        EXPECT_EQ(entries[2].Type, LogType::Error);
        EXPECT_EQ(entries[3].Type, LogType::Exception);
        EXPECT_EQ(entries[3].Message, "four");
    }
    Log::Info("five");
    // The outer capture saw the four lines of the inner scope as well as "five".
    EXPECT_EQ(outer.Entries().size(), 5u);
    EXPECT_TRUE(outer.Contains(LogType::Log, "five"));
    EXPECT_FALSE(outer.Contains(LogType::Error, "five"));
}

TEST(Log, WritesFromAnotherThreadAreKept)
{
    LogCapture capture;
    std::thread worker([] {
        for (int i = 0; i < 100; ++i)
            Log::Info("worker");
    });
    for (int i = 0; i < 100; ++i)
        Log::Info("main");
    // Counting is meaningful once the worker is done: 100 lines from each thread make 200, and a
    // lost write would show.
    worker.join();
    EXPECT_EQ(capture.Count(LogType::Log), 200u);
}

TEST(Log, TaggedLinesHaveTheGameShape)
{
    struct Case
    {
        std::initializer_list<std::string_view> tags;
        const char* expected;
    };
    // Each tag gets its own brackets, in the order given, followed by a colon, a space and the
    // message.
    const Case cases[] = {
        {{"LOG", "ConfigService"}, "[LOG][ConfigService]: loaded"},
        {{"ERROR", "ConfigService"}, "[ERROR][ConfigService]: loaded"},
        {{"PurchaseStore", "Initialized"}, "[PurchaseStore][Initialized]: loaded"},
        {{"FirebaseDriver"}, "[FirebaseDriver]: loaded"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Log::Tagged(c.tags, "loaded"), c.expected);
}
