/*
 * Draws a hand-made board with the real renderer and compares pixels of the finished picture with
 * the colours that the settings give for each level. Shoot builds the board, lets it settle and
 * stores one picture in frame; At then turns a cell and an offset into a pixel of that picture, so
 * it has no meaning before a picture is taken. The second test films whole moves and checks views
 * and connectors or colours once they have settled. With NUMBERS_SCREENSHOT_DIR set, the pictures
 * are also written to that folder.
 */
#include "ScreenTestSupport.h"

#include "app/ScreenshotSupport.h"

#include <cstdlib>
#include <filesystem>

using namespace ScreenTest;
using Korvane::Puzzles::Numbers::Conduct;
using Korvane::Puzzles::Numbers::Scoring;

namespace
{
    bool Near(Platform::Color32 actual, Platform::Color expected, int tolerance = 10)
    {
        const Platform::Color32 e = expected.ToColor32();
        // Each colour channel may differ by the tolerance on its own; alpha is not compared. The
        // channels are widened to int before the subtraction, so a negative difference does not
        // wrap.
        return std::abs(actual.r - e.r) <= tolerance && std::abs(actual.g - e.g) <= tolerance &&
               std::abs(actual.b - e.b) <= tolerance;
    }

    // Levels of the board, top row first; a settled board with five groups.
    constexpr int Levels[7][5] = {
        {1, 2, 3, 3, 1}, {2, 4, 4, 3, 2}, {5, 1, 4, 2, 6}, {5, 5, 2, 1, 6},
        {1, 3, 1, 2, 6}, {2, 3, 7, 8, 2}, {1, 3, 2, 1, 4},
    };

    struct ScreenshotFixture : BoardFixture
    {
        ScreenshotFixture() : BoardFixture(std::make_unique<Platform::SdlBackend>(ScreenshotTest::Stage::Options())) {}

        Platform::PixelImage frame;

        std::shared_ptr<const NumbersState> Crafted()
        {
            auto state = std::make_shared<NumbersState>(*config);
            for (int row = 0; row < 7; ++row)
            {
                for (int x = 0; x < 5; ++x)
                {
                    // The table starts with the top row while y counts from the bottom, hence 6 -
                    // row: Levels[0] fills y = 6 and Levels[6] fills y = 0.
                    state->Cells()(x, 6 - row) = NumbersCell(static_cast<std::int16_t>(Levels[row][x]),
                                                             Scoring::PowerOfTwo, Conduct::Normal, 0, 0);
                }
            }
            state->Cells()(2, 1).FreezeLevel = 1;
            state->Cells()(3, 0).FreezeLevel = 2;
            state->Cells()(4, 0).Conduct = Conduct::Magnet;
            // The cells are written directly, past the rules that would keep this value up to
            // date. It has to match the highest level in the table, the 8 at (3, 1).
            state->SetMaxCreatedId(8);
            return state;
        }

        void Shoot()
        {
            // The crafted board reaches level 8 while it still holds 2s: keep the spawn window low.
            config->potDifference = 10;
            Build(11);
            Play(game->InitializeGame(Crafted()));
            // A picture has to be requested before the frame that draws it and can be taken after
            // that frame has run.
            presenter->RequestScreenshot();
            engine.RunFrame();
            frame = *presenter->TakeScreenshot();
            if (const char* folder = std::getenv("NUMBERS_SCREENSHOT_DIR"))
            {
                Platform::PngFile::Write(frame, std::filesystem::path(folder) / "board.png");
            }
        }

        // The frame's pixel at a point of the board, in board units from a cell's centre.
        Platform::Color32 At(Coordinate cell, Platform::Vector2 offset = {})
        {
            auto& camera = *objects.Camera->GetCamera();
            auto& board = Platform::Transform::Of(objects.Board->Object());
            const auto local = Settings().GetCellPosition(cell) + Platform::Vector3(offset.x, offset.y, 0);
            // The board's own transform comes first, then the camera, so the lookup stays right if
            // the board is moved or scaled in the scene.
            const auto screen = camera.WorldToScreenPoint(board.TransformPoint(local));
            const float scale = static_cast<float>(frame.Width()) / Platform::Letterbox::DesignWidth;
            // Screen points count y from the bottom and picture rows from the top, so y is flipped
            // in design units before scaling. The scale comes from the width and serves both axes,
            // which holds as long as the frame keeps the proportions of the design size.
            return frame.At(static_cast<int>(screen.x * scale),
                            static_cast<int>((Platform::Letterbox::DesignHeight - screen.y) * scale));
        }
    };
}

TEST_F(ScreenshotFixture, ASettledBoardShowsNumberedCellsByLevelGroupsJoinedAndIce)
{
    Shoot();
    ASSERT_EQ(frame.Width(), 540);
    EXPECT_TRUE(ViewsMatch(*this, State()));
    EXPECT_TRUE(ConnectorsMatch(*this, State()));

    // A cell's colour away from its number and its sheen.
    const Platform::Vector2 side{-0.3f, -0.2f};
    for (const Coordinate cell : {Coordinate(0, 6), Coordinate(1, 5), Coordinate(0, 3), Coordinate(4, 3)})
    {
        EXPECT_TRUE(Near(At(cell, side), Settings().GetCellColor(State()[cell].Id), 40)) << cell.x << ":" << cell.y;
    }
    // The gap inside a group is bridged in the group's colour; between strangers the plate shows.
    EXPECT_TRUE(Near(At({4, 3}, {0, 0.5f}), Settings().GetCellColor(6), 40)) << "inside the group of 6s";
    EXPECT_TRUE(Near(At({0, 3}, {-0.3f, 0.5f}), Settings().GetCellColor(5), 40)) << "inside the L of 5s";
    EXPECT_TRUE(Near(At({0, 0}, {0.5f, 0}), Platform::Rgb(0x2A3760), 24)) << "between 2 and 8, the plate";
    // Solid ice is pale.
    const auto ice = At({3, 0}, side);
    EXPECT_GT(ice.r, 150);
    EXPECT_GT(ice.b, 200);
    // Outside the board, the backdrop.
    EXPECT_TRUE(Near(frame.At(10, 10), Platform::Rgb(0x1B2440), 6));
}

TEST_F(ScreenshotFixture, MovesPlayOnScreenFrameByFrame)
{
    Shoot();
    const char* folder = std::getenv("NUMBERS_SCREENSHOT_DIR");
    int shot = 0;
    // Takes a picture on frames 0, every, 2 * every and so on: 40 frames by 3 give 14 pictures.
    // The numbering runs on through all films, so no file is overwritten. The ASSERT leaves just
    // this lambda and not the test.
    const auto film = [&](int frames, int every) {
        for (int i = 0; i < frames; ++i)
        {
            const bool take = i % every == 0;
            if (take)
            {
                presenter->RequestScreenshot();
            }
            engine.RunFrame();
            if (take)
            {
                const auto image = presenter->TakeScreenshot();
                ASSERT_TRUE(image);
                if (folder != nullptr)
                {
                    Platform::PngFile::Write(*image,
                                             std::filesystem::path(folder) / ("move" + std::to_string(shot) + ".png"));
                }
                ++shot;
            }
        }
    };
    // The group of 16s merges into its corner cell, then the column settles.
    Board().VisualizeSteps(game->ShrinkGroup({2, 4}));
    film(40, 3);
    // The film may stop before the queue does, and the board refuses a new queue while one plays,
    // so the rest is played out first.
    Settle();
    EXPECT_TRUE(ViewsMatch(*this, State()));
    // The magnet pulls every 2.
    Cells()[Coordinate(4, 0)].Magnet().Activate();
    Board().VisualizeSteps(*game->ActivateMagnet({4, 0}, 1));
    film(50, 4);
    Settle();
    EXPECT_TRUE(ViewsMatch(*this, State()));
    presenter->RequestScreenshot();
    engine.RunFrame();
    frame = *presenter->TakeScreenshot();
    EXPECT_TRUE(Near(At({2, 4}, {-0.3f, -0.2f}), Settings().GetCellColor(State()[Coordinate(2, 4)].Id), 40));
    // A bomb in the middle, a switch and a shuffle.
    Board().VisualizeSteps(game->ExplodeCell({2, 3}));
    film(30, 3);
    Settle();
    Board().VisualizeSteps(game->SwitchCells({0, 0}, {4, 6}));
    film(60, 6);
    Settle();
    Board().VisualizeSteps(game->ShuffleGrid(false));
    film(40, 4);
    Settle();
    EXPECT_TRUE(ViewsMatch(*this, State()));
}
