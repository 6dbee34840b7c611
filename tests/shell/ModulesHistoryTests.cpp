/*
 * Checks that a ModulesHistory keeps the tracked names in order with their repeats, gives the one
 * before the last as the previous module, and raises its menu event for the exact name MenuModule.
 */
#include "services/ModulesHistory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Korvane::Orlath::Modules::ModulesHistory;

TEST(ModulesHistoryTest, PreviousModuleIsTheSecondToLastName)
{
    struct Case
    {
        std::vector<std::string> tracked;
        std::string previous;
    };
    const Case cases[] = {
        {{}, ""},
        {{"MenuModule"}, ""},
        {{"MenuModule", "PuzzleModule"}, "MenuModule"},
        {{"MenuModule", "PuzzleModule", "PuzzleModule"}, "PuzzleModule"},
        {{"MenuModule", "PuzzleModule", "MenuModule"}, "PuzzleModule"},
    };
    for (const auto& c : cases)
    {
        ModulesHistory history;
        for (const auto& name : c.tracked)
            history.TrackModule(name);
        EXPECT_EQ(history.PreviousModule(), c.previous) << c.tracked.size() << " names";
        EXPECT_EQ(history.Modules(), c.tracked);
    }
}

TEST(ModulesHistoryTest, EveryMenuEntryIsAnnouncedAfterItIsRecorded)
{
    ModulesHistory history;
    std::vector<std::size_t> sizesSeen;
    auto subscription = history.OnMenuBeginsLoad().Subscribe([&] { sizesSeen.push_back(history.Modules().size()); });

    for (const char* name : {"MenuModule", "PuzzleModule", "PuzzleModule", "MenuModule", "menumodule"})
        history.TrackModule(name);

    // MenuModule comes first and fourth, and the handler already counts the new entry, so it sees
    // the sizes 1 and 4. The lower-case fifth name raises no event, since the match is
    // case-sensitive.
    EXPECT_EQ(sizesSeen, (std::vector<std::size_t>{1, 4}));
}
