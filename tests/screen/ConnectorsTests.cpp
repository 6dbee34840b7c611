/*
 * Checks the pieces that join neighbouring cells of a group: which ones are made for a board,
 * which of them show for a given state, and how a side grows. Tests that only look at construction
 * call Build; the others preset levels with StartOn, which starts a game. Picking a cell changes
 * nothing in the connectors until UpdateConnectors is called, and the frames run afterwards let
 * the change finish. Results are read by name or compared with the whole state through
 * ConnectorsMatch.
 */
#include "ScreenTestSupport.h"

#include "screen/CornerConnector.h"
#include "screen/SideConnector.h"
#include "utilities/Exceptions.h"

using namespace ScreenTest;

namespace
{
    struct ConnectorsFixture : BoardFixture
    {
        // A new game on preset levels: a checkerboard of 1 and 2, which has no group, with the
        // given cells set apart.
        void StartOn(const std::vector<std::pair<Coordinate, std::int16_t>>& cells)
        {
            for (std::int32_t x = 0; x < config->columns; ++x)
            {
                for (std::int32_t y = 0; y < config->rows; ++y)
                {
                    // Cells that share a side always differ: (2, 2) gets 1 and (2, 3) gets 2. The
                    // tests set their own cells to 3 or 4, which cannot join this background.
                    config->initialValues[{x, y}] = static_cast<std::int16_t>((x + y) % 2 + 1);
                }
            }
            for (const auto& [coord, level] : cells)
            {
                config->initialValues[coord] = level;
            }
            Start(7);
        }

        // Returns null when no connector has the name, which is how the tests show that one was
        // not made; a test that goes on to use the result checks for null first.
        CellConnector* Named(const std::string& name)
        {
            for (CellConnector* connector : Connectors().Connectors())
            {
                if (connector->Object().Name() == name)
                {
                    return connector;
                }
            }
            return nullptr;
        }

        std::vector<std::string> Shown()
        {
            std::vector<std::string> names;
            for (CellConnector* connector : Connectors().Connectors())
            {
                if (connector->Enabled())
                {
                    names.push_back(connector->Object().Name());
                }
            }
            // Sorted so that the expected lists do not depend on the order in which connectors
            // were made.
            std::sort(names.begin(), names.end());
            return names;
        }
    };
}

TEST_F(ConnectorsFixture, EveryPossibleConnectorIsMadeOnceWithItsName)
{
    Build(1);
    int sides = 0;
    int corners = 0;
    for (CellConnector* connector : Connectors().Connectors())
    {
        sides += dynamic_cast<SideConnector*>(connector) != nullptr;
        corners += dynamic_cast<CornerConnector*>(connector) != nullptr;
        EXPECT_FALSE(connector->Enabled());
    }
    // Each of the 35 cells counts one side upward and one to the right. The 5 cells of the top row
    // lack the first and the 7 of the right column lack the second: 70 - 12 = 58.
    EXPECT_EQ(sides, 2 * 35 - 5 - 7);
    // Each of the four corners of a cell needs both side neighbours toward it: 4 x 6 cells each.
    EXPECT_EQ(corners, 4 * 24);
    ASSERT_NE(Named("2:3; 2:4"), nullptr);
    EXPECT_EQ(Named("2:3; 2:4")->Direction(), Korvane::Utilities::Direction::Top);
    ASSERT_NE(Named("2:3; 3:3"), nullptr);
    EXPECT_EQ(Named("2:3; 3:3")->Direction(), Korvane::Utilities::Direction::Right);
    // A corner is named after its anchor cell and the corner it sits at, while its direction
    // points the opposite way, back to the anchor's middle. The affected cells list the anchor
    // first, then the neighbour above and the one to the left; the diagonal (1, 4) is not among
    // them.
    CellConnector* corner = Named("2:3; TopLeft");
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->Direction(), Korvane::Utilities::Direction::BottomRight);
    EXPECT_EQ(corner->Position(), Platform::Vector3(-0.5f, 0.5f, 0));
    EXPECT_EQ(corner->GetAffectedCells(), (std::vector<Coordinate>{{2, 3}, {2, 4}, {1, 3}}));
    // Column 4 is the last one and (0, 0) has no neighbours to its left or below, so these two
    // would reach outside the board.
    EXPECT_EQ(Named("4:6; 5:6"), nullptr);
    EXPECT_EQ(Named("0:0; BottomLeft"), nullptr);
    // Its own two sides and four corners, the two sides of its left and lower neighbours, and
    // the two corners of each neighbour that lie toward it.
    EXPECT_EQ(Connectors()[Coordinate(2, 3)].Count(), 2u + 4u + 2u + 8u);
    EXPECT_THROW(Connectors()[Coordinate(9, 9)], Korvane::Utilities::KeyNotFoundException);
}

TEST_F(ConnectorsFixture, AHoleInTheBoardHasNoConnectors)
{
    // Set before Build because the connectors are made from the board's layout at that point.
    config->voidCells = {{2, 3}};
    Build(1);
    EXPECT_EQ(Named("2:2; 2:3"), nullptr);
    EXPECT_EQ(Named("1:3; 2:3"), nullptr);
    EXPECT_EQ(Named("2:2; TopLeft"), nullptr) << "its top neighbour is the hole";
    EXPECT_NE(Named("2:3; 2:4"), nullptr) << "the hole's own connectors are made; they never show";
}

TEST_F(ConnectorsFixture, ACornerJoinsTheAnchorAndBothNeighboursTowardItTheDiagonalPlaysNoPart)
{
    // An L of level 3: (1, 1), its top (1, 2) and its left (0, 1).
    StartOn({{{1, 1}, 3}, {{1, 2}, 3}, {{0, 1}, 3}});
    EXPECT_TRUE(State()[Coordinate(1, 1)].InGroup());
    // The diagonal cell (0, 2) keeps its background level, (0 + 2) % 2 + 1 = 1, and the corner
    // shows all the same.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"0:1; 1:1", "1:1; 1:2", "1:1; TopLeft"}));
    EXPECT_TRUE(ConnectorsMatch(*this, State()));
}

TEST_F(ConnectorsFixture, PickingACellHidesItsConnectorsAndReleasingItShowsThemAgain)
{
    StartOn({{{2, 2}, 3}, {{2, 3}, 3}, {{2, 4}, 3}});
    EXPECT_EQ(Shown(), (std::vector<std::string>{"2:2; 2:3", "2:3; 2:4"}));
    // Both shown sides touch (2, 3), so picking this one cell has to hide both of them.
    Cells()[Coordinate(2, 3)].SetSelected(true);
    Connectors().UpdateConnectors();
    engine.RunFrames(10);
    EXPECT_EQ(Shown(), std::vector<std::string>{});
    EXPECT_TRUE(ConnectorsMatch(*this, State()));
    Cells()[Coordinate(2, 3)].SetSelected(false);
    Connectors().UpdateConnectors();
    engine.RunFrames(10);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"2:2; 2:3", "2:3; 2:4"}));
}

TEST_F(ConnectorsFixture, WhenTwoChangesOverlapTheNewestOneDecides)
{
    StartOn({{{2, 2}, 3}, {{2, 3}, 3}, {{2, 4}, 3}});
    CellObject& middle = Cells()[Coordinate(2, 3)];
    // Pick and release within one board step, then the other way round.
    middle.SetSelected(true);
    Connectors().UpdateConnectors();
    // Two frames leave the first change still running when the next one begins. If the older
    // change were allowed to finish last, it would overwrite the newer result.
    engine.RunFrames(2);
    middle.SetSelected(false);
    Connectors().UpdateConnectors();
    engine.RunFrames(10);
    EXPECT_TRUE(ConnectorsMatch(*this, State()));
    EXPECT_EQ(Shown().size(), 2u);

    middle.SetSelected(true);
    Connectors().UpdateConnectors();
    engine.RunFrames(2);
    middle.SetSelected(false);
    Connectors().UpdateConnectors();
    // Here three changes overlap, and the last one is a pick, so the right end is the opposite of
    // the first half: no connector shown.
    engine.RunFrames(1);
    middle.SetSelected(true);
    Connectors().UpdateConnectors();
    engine.RunFrames(10);
    EXPECT_TRUE(ConnectorsMatch(*this, State()));
    EXPECT_EQ(Shown().size(), 0u);
}

TEST_F(ConnectorsFixture, ASideGrowsOutOfTheGroupedCellAcrossTheGap)
{
    StartOn({{{2, 2}, 3}, {{2, 3}, 3}, {{2, 4}, 3}});
    auto* side = dynamic_cast<SideConnector*>(Named("2:2; 2:3"));
    ASSERT_NE(side, nullptr);
    const auto from = Settings().GetCellPosition({2, 2});
    // The second argument is the progress from 0 to 1. At 0 the piece lies over the grouped cell
    // at the size of one cell.
    side->ShowFrom(from, 0);
    EXPECT_EQ(side->Transform().LocalPosition(), from);
    EXPECT_EQ(side->MainSprite()->size(), Platform::Vector2(1, 1));
    side->ShowFrom(from, 1);
    EXPECT_EQ(side->Transform().LocalPosition(), side->Position()) << "the midpoint of the two cells";
    // The piece lengthens only along y, the direction from (2, 2) to (2, 3); its width stays that
    // of a cell.
    EXPECT_NEAR(side->MainSprite()->size().y, 1.666667f, 1e-5f);
    EXPECT_EQ(side->MainSprite()->size().x, 1.0f);
}

TEST_F(ConnectorsFixture, FourCornersAroundOnePointCloseTheMiddleOfTheSquare)
{
    // A square of 3s, and an L of 4s beside it whose corner point has only one corner piece.
    StartOn({{{1, 1}, 3}, {{2, 1}, 3}, {{1, 2}, 3}, {{2, 2}, 3}, {{3, 4}, 4}, {{3, 5}, 4}, {{2, 4}, 4}});
    int closed = 0;
    for (const auto& joint : Connectors().Joints())
    {
        // Adds one for each joint whose filler shows. In the square each of the four cells has a
        // corner piece toward the middle; the L has just the one anchored at (3, 4).
        closed += joint->FillerShown();
    }
    EXPECT_EQ(closed, 1) << "only the square's middle";
    // Picking one cell of the square opens it again.
    Cells()[Coordinate(1, 1)].SetSelected(true);
    // Without (1, 1) the square keeps a single corner piece at its middle, the one anchored at (2,
    // 2), because the other three need the picked cell. One piece is not enough to close the
    // point.
    Connectors().UpdateConnectors();
    engine.RunFrames(10);
    for (const auto& joint : Connectors().Joints())
    {
        EXPECT_FALSE(joint->FillerShown());
    }
}
