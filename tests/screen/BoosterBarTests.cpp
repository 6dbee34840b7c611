/*
 * Drives the bar of four booster buttons through clicks and board taps, and checks badges, looks,
 * hints, counts and offers. Shuffle and Undo act on the click itself, while Switch and Bomb are
 * armed first and wait for taps on the board or for a second click that cancels them. The profile
 * holds the counts, the board's replay decides when the bar is free again, and quorvex records the
 * offers asked for. Offers named in Held stay open until the test answers them, which makes the
 * waiting state visible.
 */
#include "HudTestSupport.h"

#include "platform/log/Log.h"

using namespace HudTest;

namespace
{
    const BoosterType AllBoosters[] = {BoosterType::Shuffle, BoosterType::Switch, BoosterType::Bomb, BoosterType::Undo};

    std::string Name(BoosterType type)
    {
        return Korvane::Utilities::EnumExtensions::ToString(type);
    }

    std::string Lower(BoosterType type)
    {
        std::string name = Name(type);
        // Works for names that start with a capital ASCII letter: Shuffle becomes shuffle, as
        // needed for the offer shuffleButtonTapped.
        name[0] = static_cast<char>(name[0] - 'A' + 'a');
        return name;
    }

    struct BoosterBar : HudFixture
    {
        int used = 0;
        std::vector<Platform::Subscription> watches;

        void Watch()
        {
            // All buttons add to one counter, so a value of 1 also proves that no other button
            // raised the event. Calling Watch twice in a test would count each use double.
            for (BoosterButton* booster : hud.Boosters)
                watches.push_back(booster->OnBoosterUsed.Subscribe([this] { ++used; }));
        }

        // The bar as it is between boosters: every button there and usable (Undo only with
        // something to undo), the top bar shown, no hint.
        ::testing::AssertionResult BarIsBack()
        {
            if (!Shown(hud.TopBar) || Shown(hud.SwitchHint) || Shown(hud.BombHint))
                return ::testing::AssertionFailure() << "the top bar or a hint is wrong";
            for (BoosterType type : AllBoosters)
            {
                const bool usable = type != BoosterType::Undo || game->CanPerformUndo();
                // Compared for equality and not just for being on: an Undo that can be clicked
                // with nothing to undo fails here too.
                if (!Booster(type).Visible() || Booster(type).Interactable() != usable)
                    return ::testing::AssertionFailure() << Name(type) << " is not back";
                if (Booster(type).IsActivated() || Booster(type).IsBoosterInUse())
                    return ::testing::AssertionFailure() << Name(type) << " is still armed or in use";
            }
            return ::testing::AssertionSuccess();
        }
    };

    // GoogleTest binds a list of values to a fixture class, so each group of tests derives a class
    // of its own from this one. That is how ArmedBooster runs for two boosters and the others for
    // all four.
    struct EachBooster : BoosterBar, ::testing::WithParamInterface<BoosterType>
    {
    };

    std::string ParamName(const ::testing::TestParamInfo<BoosterType>& info)
    {
        // GoogleTest accepts letters, digits and underscores in these names, and no two may be
        // equal within a suite.
        return Name(info.param);
    }
}

TEST_F(BoosterBar, EachBadgeShowsTheCountOrAPlusWhenNoneIsLeft)
{
    StartWith({});
    struct Case
    {
        int Count;
        bool CountShown;
        bool PlusShown;
    };
    // Starts and ends with 0, so the badge is seen changing in both directions and not just from
    // plus to count.
    for (const Case c : {Case{0, false, true}, Case{1, true, false}, Case{12, true, false}, Case{0, false, true}})
    {
        for (BoosterType type : AllBoosters)
        {
            SCOPED_TRACE(Name(type) + " with " + std::to_string(c.Count));
            SetCount(type, c.Count);
            EXPECT_EQ(Part(type, "BadgeCount").ActiveSelf(), c.CountShown);
            EXPECT_EQ(Part(type, "BadgePlus").ActiveSelf(), c.PlusShown);
            if (c.CountShown)
            {
                EXPECT_EQ(Part(type, "Count").GetComponent<Platform::Text>()->text(), std::to_string(c.Count));
            }
        }
    }
}

TEST_F(BoosterBar, UndoIsUsableOnlyWithSomethingToUndoAndLooksDisabledOnlyWhileItHasBoosters)
{
    StartWith({{BoosterType::Undo, 1}});
    struct Case
    {
        const char* Name;
        int Count;
        bool Merge;
        bool DisabledLook;
    };
    const Case cases[] = {
        {"boosters, nothing to undo", 1, false, true},
        {"no booster, nothing to undo", 0, false, false},
        {"boosters and a move to undo", 1, true, false},
        {"no booster, a move to undo", 0, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // The cases share one game, so their order matters: once a merge is made there is
        // something to undo, and a case without one can't follow. The last case reuses the move of
        // the one before it.
        if (c.Merge && !game->CanPerformUndo())
            Merge();
        SetCount(BoosterType::Undo, c.Count);
        // With none left the click leads to an offer instead, so whether the button can be used
        // then is left to the NoneLeft tests.
        if (c.Count > 0)
        {
            EXPECT_EQ(Booster(BoosterType::Undo).Interactable(), c.Merge);
        }
        EXPECT_EQ(LookBool(BoosterType::Undo, "Disable"), c.DisabledLook);
    }
    EXPECT_FALSE(Booster(BoosterType::Shuffle).CanBeDisabled());
    EXPECT_TRUE(Booster(BoosterType::Undo).CanBeDisabled());
}

TEST_F(BoosterBar, AnUndoRefundsTheUndoneBoosterOnItsBadge)
{
    StartWith({{BoosterType::Shuffle, 1}, {BoosterType::Undo, 2}});
    Use(BoosterType::Shuffle);
    Settle();
    EXPECT_EQ(Count(BoosterType::Shuffle), 0);
    EXPECT_TRUE(Part(BoosterType::Shuffle, "BadgePlus").ActiveSelf());
    // Spending the only Shuffle has just asked for its last-booster offer. The list is emptied so
    // that the check at the end speaks of the undo alone.
    quorvex.Requests.clear();
    Use(BoosterType::Undo);
    Settle();
    // Undo starts at 2 for this reason: going to 1 pays for the undo without reaching 0, where it
    // would ask for an offer of its own.
    EXPECT_EQ(Count(BoosterType::Undo), 1);
    EXPECT_EQ(Count(BoosterType::Shuffle), 1);
    EXPECT_TRUE(Part(BoosterType::Shuffle, "BadgeCount").ActiveSelf());
    EXPECT_EQ(Part(BoosterType::Shuffle, "Count").GetComponent<Platform::Text>()->text(), "1");
    EXPECT_TRUE(quorvex.Requests.empty()) << "the undo's count did not reach 0";
}

class ArmedBooster : public EachBooster
{
};

TEST_P(ArmedBooster, ArmingGivesTheScreenToItsHintAndATapOnItAgainCancels)
{
    const BoosterType armed = GetParam();
    StartWith({{BoosterType::Shuffle, 2}, {BoosterType::Switch, 2}, {BoosterType::Bomb, 2}, {BoosterType::Undo, 2}});
    // Gives Undo something to undo. Without it that button would be unusable anyway, and the
    // checks that arming blocks it would prove nothing.
    Merge();
    quorvex.Requests.clear();
    Watch();
    Click(armed);
    EXPECT_TRUE(Booster(armed).IsActivated());
    EXPECT_TRUE(LookBool(armed, "Activate"));
    EXPECT_EQ(services.Count(armed == BoosterType::Switch ? SoundType::SwitchActivated : SoundType::BombActivated), 1);
    EXPECT_FALSE(Shown(hud.TopBar));
    EXPECT_EQ(Shown(hud.SwitchHint), armed == BoosterType::Switch);
    EXPECT_EQ(Shown(hud.BombHint), armed == BoosterType::Bomb);
    for (BoosterType other : AllBoosters)
    {
        if (other == armed)
            continue;
        SCOPED_TRACE(Name(other));
        EXPECT_FALSE(Booster(other).Visible());
        EXPECT_FALSE(Booster(other).Interactable());
    }
    EXPECT_TRUE(Booster(armed).Visible());
    EXPECT_TRUE(Booster(armed).Interactable());

    // A profile change meanwhile (a reward, say) leaves the hidden buttons out of reach.
    profile.AddBooster(BoosterType::Shuffle, 1);
    Click(BoosterType::Undo);
    EXPECT_FALSE(Booster(BoosterType::Undo).Interactable());
    EXPECT_TRUE(Booster(armed).IsActivated());
    EXPECT_EQ(Count(BoosterType::Undo), 2);

    Click(armed);
    EXPECT_FALSE(LookBool(armed, "Activate"));
    EXPECT_EQ(services.Count(armed == BoosterType::Switch ? SoundType::SwitchDeactivated : SoundType::BombDeactivated),
              1);
    // The event marks the end of the booster's turn and not a payment: it is raised for a
    // cancelled booster too, while the count stays at 2.
    EXPECT_EQ(used, 1);
    EXPECT_TRUE(BarIsBack());
    EXPECT_EQ(Count(armed), 2) << "a cancelled booster costs nothing";
    EXPECT_FALSE(Board().Visualizing());
    EXPECT_TRUE(quorvex.Requests.empty());
}

INSTANTIATE_TEST_SUITE_P(HintBoosters, ArmedBooster, ::testing::Values(BoosterType::Switch, BoosterType::Bomb),
                         ParamName);

TEST_F(BoosterBar, AUsedSwitchSpendsOneAndTheBarComesBackWhenTheSwapHasPlayed)
{
    StartWith({{BoosterType::Switch, 2}, {BoosterType::Undo, 1}});
    Watch();
    Click(BoosterType::Switch);
    Tap({0, 0});
    EXPECT_TRUE(Booster(BoosterType::Switch).IsActivated()) << "one pick of two";
    Tap({1, 0});
    // Three things happen at different times: the event, the payment and the disarming come with
    // the second pick, but the booster counts as in use until the swap has been played.
    EXPECT_EQ(used, 1);
    EXPECT_EQ(Count(BoosterType::Switch), 1);
    EXPECT_FALSE(Booster(BoosterType::Switch).IsActivated());
    EXPECT_TRUE(Board().Visualizing());
    EXPECT_TRUE(Booster(BoosterType::Switch).IsBoosterInUse()) << "in use until the board has played the swap";
    Settle();
    EXPECT_TRUE(BarIsBack());
    EXPECT_EQ(Part(BoosterType::Switch, "Count").GetComponent<Platform::Text>()->text(), "1");
    // The count went from 2 to 1, and the last-booster offer is tied to reaching 0.
    EXPECT_TRUE(quorvex.Requests.empty());
}

class NoneLeft : public EachBooster
{
};

TEST_P(NoneLeft, ATapAsksForTheOfferInsteadAndTheButtonWaitsForIt)
{
    const BoosterType type = GetParam();
    const std::string offer = Lower(type) + "ButtonTapped";
    quorvex.Held = {offer};
    // Switch and Bomb get one each so that another booster can be armed below. When the tested
    // type is one of them it is listed twice, both times with 0, so it does not matter which entry
    // counts.
    StartWith({{type, 0},
               {BoosterType::Switch, type == BoosterType::Switch ? 0 : 1},
               {BoosterType::Bomb, type == BoosterType::Bomb ? 0 : 1}});
    if (type == BoosterType::Undo)
        Merge();
    Click(type);
    EXPECT_EQ(quorvex.Count(offer), 1);
    EXPECT_FALSE(Booster(type).IsActivated());
    EXPECT_FALSE(Board().Visualizing());
    EXPECT_FALSE(Booster(type).Interactable()) << "the offer is on";

    // Another booster armed and put back restores the bar; this button's offer still runs.
    const BoosterType other = type == BoosterType::Switch ? BoosterType::Bomb : BoosterType::Switch;
    Click(other);
    // The second click cancels, which brings the whole bar back. The button with the open offer
    // has to be left out of that, or it could ask for the same offer again.
    Click(other);
    EXPECT_FALSE(Booster(type).Interactable());
    Click(type);
    EXPECT_EQ(quorvex.Count(offer), 1) << "no second offer while one runs";

    quorvex.Answer(offer);
    EXPECT_TRUE(Booster(type).Interactable());
    EXPECT_FALSE(Booster(type).IsActivated());
    // An answer by itself adds nothing to the count; it just frees the button.
    EXPECT_EQ(Count(type), 0);
}

INSTANTIATE_TEST_SUITE_P(AllBoosters, NoneLeft, ::testing::ValuesIn(AllBoosters), ParamName);

class LastOne : public EachBooster
{
};

TEST_P(LastOne, UsingItShowsThePlusAndAsksForTheLastBoosterOfferOnceTheBoardIsIdle)
{
    const BoosterType type = GetParam();
    const std::string offer = "last" + Name(type);
    quorvex.Held = {offer};
    StartWith({{type, 1}});
    if (type == BoosterType::Undo)
        Merge();
    // Drops whatever was asked for during the setup, so the exact comparison at the end covers
    // this one use.
    quorvex.Requests.clear();
    Use(type);
    // The payment and the plus are visible at once, while the offer waits for the replay to end:
    // two separate moments that must not be merged.
    EXPECT_EQ(Count(type), 0);
    EXPECT_FALSE(Part(type, "BadgeCount").ActiveSelf());
    EXPECT_TRUE(Part(type, "BadgePlus").ActiveSelf());
    ASSERT_TRUE(Board().Visualizing());
    EXPECT_EQ(quorvex.Count(offer), 0) << "not while the board plays";

    Settle();
    EXPECT_EQ(quorvex.Count(offer), 1);
    EXPECT_FALSE(Booster(type).Interactable()) << "the offer is on";
    // Until this answer the button stays locked although the board is idle, so an idle board alone
    // is not enough to free it.
    quorvex.Answer(offer);
    // Undo is back only with something left to undo.
    EXPECT_EQ(Booster(type).Interactable(), type != BoosterType::Undo || game->CanPerformUndo());
    EXPECT_EQ(quorvex.Requests, std::vector<std::string>{offer});
}

INSTANTIATE_TEST_SUITE_P(AllBoosters, LastOne, ::testing::ValuesIn(AllBoosters), ParamName);

TEST_F(BoosterBar, ABoosterThatFailsIsDisarmedTheBarComesBackAndTheFailureIsReported)
{
    StartWith({{BoosterType::Switch, 1}, {BoosterType::Bomb, 1}});
    Watch();
    Platform::LogCapture log;
    Click(BoosterType::Switch);
    // The count goes while the booster is armed: spending it fails after the swap.
    SetCount(BoosterType::Switch, 0);
    Tap({0, 0});
    Tap({1, 0});
    Settle();
    // A failure ends the booster's turn in the same way as success or a cancel: the event is
    // raised once, the button is disarmed and the bar returns. Without that, the other buttons
    // would stay hidden for the rest of the game.
    EXPECT_EQ(used, 1);
    EXPECT_FALSE(LookBool(BoosterType::Switch, "Activate"));
    EXPECT_TRUE(BarIsBack());
    EXPECT_TRUE(log.Contains("Player doesn't have booster"));
    EXPECT_TRUE(quorvex.Requests.empty()) << "a failed booster asks for no offer";

    // The bar works on.
    Click(BoosterType::Bomb);
    EXPECT_TRUE(Booster(BoosterType::Bomb).IsActivated());
}

TEST_F(BoosterBar, APressDraggedOffTheButtonUsesNothing)
{
    StartWith({{BoosterType::Shuffle, 1}, {BoosterType::Switch, 1}});
    for (BoosterType type : {BoosterType::Shuffle, BoosterType::Switch})
    {
        SCOPED_TRACE(Name(type));
        const auto at = Centre(Booster(type).Object());
        const Platform::Vector2 away{at.x, at.y + 400};
        engine.GetInput().PointerDown(at);
        // Press, move and release get a frame each, so the button sees three separate events and
        // can show its pressed look before the pointer leaves.
        engine.RunFrame();
        if (type == BoosterType::Switch)
        {
            EXPECT_TRUE(LookBool(type, "Activate")) << "pressed";
        }
        engine.GetInput().PointerMove(away);
        engine.RunFrame();
        // Leaving the button already takes the pressed look away; the release that follows lands
        // elsewhere and must not count as a click.
        EXPECT_FALSE(LookBool(type, "Activate"));
        engine.GetInput().PointerUp(away);
        engine.RunFrame();
        EXPECT_FALSE(Booster(type).IsActivated());
        EXPECT_FALSE(Board().Visualizing());
        EXPECT_EQ(Count(type), 1);
    }
}

TEST_F(BoosterBar, TapsWhileTheBoardPlaysOrInputIsHeldDoNothing)
{
    StartWith({{BoosterType::Shuffle, 3}, {BoosterType::Switch, 1}});
    Click(BoosterType::Shuffle);
    ASSERT_TRUE(Board().Visualizing());
    // The board is still playing the first shuffle. Had this click counted, the badge would go
    // from 3 to 1 instead of 2.
    Click(BoosterType::Shuffle);
    Click(BoosterType::Switch);
    EXPECT_FALSE(Booster(BoosterType::Switch).IsActivated());
    Settle();
    EXPECT_EQ(Count(BoosterType::Shuffle), 2);

    // Blocks input while the board is idle, so the second half tests the block alone and not the
    // replay.
    objects.Controller->SetBlocked(BlockReason::Tutorial, true);
    Click(BoosterType::Shuffle);
    Click(BoosterType::Switch);
    EXPECT_FALSE(Board().Visualizing());
    EXPECT_FALSE(Booster(BoosterType::Switch).IsActivated());
    EXPECT_EQ(Count(BoosterType::Shuffle), 2);
    EXPECT_TRUE(quorvex.Requests.empty());
}
