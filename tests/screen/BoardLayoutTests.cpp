/*
 * Checks where the board and its cells end up on screen and how they get there. Cell positions and
 * the camera fit are plain calculations, tested with tables. The fixture tests build a whole
 * board, take steps from the game and drive the interpolators by hand: constructing one prepares
 * the views, Evaluate places them for a moment in time, and Finish settles the end state. The
 * camera tests change the safe area, the banner or the profile and read the resulting rectangle.
 * The last test covers the adapters that link the board to the app's services.
 */
#include "ScreenTestSupport.h"

#include "platform/scene/Animator.h"
#include "platform/scene/Screen.h"
#include "rules/InitializeGridStep.h"
#include "screen/CreateCellsInterpolator.h"
#include "screen/MovesInterpolator.h"
#include "screen/BoardServiceAdapters.h"
#include "services/AnalyticsService.h"
#include "services/AudioManager.h"
#include "services/AudioService.h"
#include "services/ConfigService.h"
#include "services/ProfileService.h"
#include "services/GdprService.h"
#include "services/VibrationService.h"

#include <cmath>

using namespace ScreenTest;
using Korvane::Puzzles::Numbers::Move;
using Platform::Rect;
using Platform::Vector2;
using Platform::Vector3;

TEST(BoardGeometry, CellsSitAroundTheBoardsCentreRowsGrowingUpward)
{
    struct Case
    {
        int Columns, Rows, X, Y;
        Vector3 Position;
    };
    // A coordinate is the index minus half of (count - 1). In a 6x8 board, cell 3:4 lies at 3 -
    // 2.5 = 0.5 and 4 - 3.5 = 0.5. Halves are exact in floats, so plain equality works here.
    const Case cases[] = {
        {5, 7, 0, 0, {-2, -3, 0}},    {5, 7, 4, 6, {2, 3, 0}},    {5, 7, 2, 3, {0, 0, 0}},
        {6, 7, 0, 2, {-2.5f, -1, 0}}, {6, 7, 5, 6, {2.5f, 3, 0}}, {6, 8, 3, 4, {0.5f, 0.5f, 0}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(BoardSettings::CellPosition(1, c.Columns, c.Rows, c.X, c.Y), c.Position)
            << c.Columns << "x" << c.Rows << " at " << c.X << ":" << c.Y;
    }
    // The pitch multiplies the centred offsets: -2 * 1.5 = -3 and -3 * 1.5 = -4.5.
    EXPECT_EQ(BoardSettings::CellPosition(1.5f, 5, 7, 0, 0), Vector3(-3, -4.5f, 0)) << "the pitch scales it";
}

struct ColourFixture : BoardFixture
{
    void SetUp() override { Build(1); }
};

TEST_F(ColourFixture, LevelsTakeTheConfiguredColoursInTurnFromTheFirstSpawnLevel)
{
    puzzle.CellsColors = {"FF0000", "00ff00", "0000FF"};
    // Makes level 1 the first spawn level, the one that takes the first colour.
    config->potInitial = 1;
    struct Case
    {
        std::int16_t Id;
        Platform::Color Color;
    };
    // The index is the distance from the first level, wrapped around the list: level 4 gives 3 mod
    // 3 = 0, red again, and level 0 steps back to the last colour. Negative ids take no part in
    // the cycle and get magenta.
    const Case cases[] = {
        {1, Platform::Rgb(0xFF0000)},     {2, Platform::Rgb(0x00FF00)}, {3, Platform::Rgb(0x0000FF)},
        {4, Platform::Rgb(0xFF0000)},     {0, Platform::Rgb(0x0000FF)}, {-1, Platform::Color::Magenta()},
        {-2, Platform::Color::Magenta()},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Settings().GetCellColor(c.Id), c.Color) << c.Id;
    }
    // An entry that cannot be parsed shows as magenta without affecting the others. With two
    // entries, level 3 wraps to index 0.
    puzzle.CellsColors = {"FF0000", "not a colour"};
    EXPECT_EQ(Settings().GetCellColor(2), Platform::Color::Magenta());
    EXPECT_EQ(Settings().GetCellColor(3), Platform::Rgb(0xFF0000)) << "read live";
}

TEST_F(ColourFixture, WithoutConfiguredColoursTheBuiltInOnesServeAndDiffer)
{
    puzzle.CellsColors.clear();
    const auto& palette = BoardSettings::FallbackPalette();
    // Has to be an ASSERT, because the loop below reads the palette up to index 9.
    ASSERT_GE(palette.size(), 10u) << "every level of the default game has its own colour";
    for (std::int16_t id = 1; id <= 10; ++id)
    {
        EXPECT_EQ(Settings().GetCellColor(id), palette[static_cast<std::size_t>(id - 1)]);
        // Looking only at lower levels compares each pair once.
        for (std::int16_t other = 1; other < id; ++other)
        {
            EXPECT_FALSE(Settings().GetCellColor(id) == Settings().GetCellColor(other)) << id << " and " << other;
        }
    }
}

TEST_F(ColourFixture, TimingsAreReadLiveFromTheConfiguration)
{
    // The five values differ, so a getter that read the wrong setting would be noticed. The board
    // was built before they were set, so a cached value would show as well.
    puzzle.IterationTime = 0.25f;
    puzzle.ShuffleTime = 0.2f;
    puzzle.UnfreezeTime = 0.4f;
    puzzle.NormalizeDelay = 0.05f;
    puzzle.NormalizeAccelerator = 0.5f;
    EXPECT_EQ(Settings().FallSpeed(), 0.25f);
    EXPECT_EQ(Settings().ShuffleSpeed(), 0.2f);
    EXPECT_EQ(Settings().UnfreezeTime(), 0.4f);
    EXPECT_EQ(Settings().NormalizeDelay(), 0.05f);
    EXPECT_EQ(Settings().NormalizeAccelerator(), 0.5f);
}

TEST_F(ColourFixture, NewCellsGrowInAndAPlaceWithAViewIsOnlyRedrawn)
{
    const auto steps = game->InitializeGame(nullptr);
    // A reference into the first step, so steps has to outlive both interpolators below.
    const auto& init = steps.front()->As<Korvane::Puzzles::Numbers::InitializeGridStep>();
    CreateCellsInterpolator creation(init, Settings(), Cells(), init.Spawned());
    ASSERT_TRUE(creation.MakeSense());
    // The constructor has already created the 5 * 7 = 35 views, at scale zero and before any
    // Evaluate.
    EXPECT_EQ(Cells().Count(), 35u);
    CellObject& corner = Cells()[Coordinate(0, 0)];
    auto& transform = Platform::Transform::Of(corner.Object());
    EXPECT_EQ(transform.LocalPosition(), Vector3(-2, -3, 0));
    EXPECT_EQ(transform.LocalScale(), Vector3(0, 0, 0));
    EXPECT_FALSE(corner.Animator()->Enabled()) << "the animator waits for the growth";
    creation.Evaluate(0.5f);
    EXPECT_EQ(transform.LocalScale(), Vector3(0.5f, 0.5f, 0.5f));
    // A time past the end is clamped to full size and does not overshoot.
    creation.Evaluate(3);
    EXPECT_EQ(transform.LocalScale(), Vector3(1, 1, 1));
    // Goes back to the start on purpose: Finish must give full size whatever the last Evaluate
    // was.
    creation.Evaluate(0);
    creation.Finish();
    EXPECT_EQ(transform.LocalScale(), Vector3(1, 1, 1));
    EXPECT_TRUE(corner.Animator()->Enabled());

    // Each place has a view by now, so nothing is left to animate. The unchanged address below
    // shows that the corner view was kept, not replaced.
    CreateCellsInterpolator again(init, Settings(), Cells(), init.Spawned());
    EXPECT_FALSE(again.MakeSense());
    EXPECT_EQ(Cells().Count(), 35u);
    EXPECT_EQ(&Cells()[Coordinate(0, 0)], &corner);
}

TEST_F(ColourFixture, ASlideIsHalfWayAtHalfTimeAndTheRegistryFollowsAtTheEnd)
{
    Play(game->InitializeGame(nullptr));
    // Any step over this board's shape serves as the one the slides belong to.
    const auto steps = game->InitializeGame(nullptr);
    CellObject& falling = Cells()[Coordinate(1, 1)];
    CellObject& resting = Cells()[Coordinate(3, 3)];
    // Empties the target place, so the sliding cell can be registered there when the slide
    // finishes.
    Cells().RemoveCell({1, 0});
    const MovesInterpolator::Moves moves{Move({1, 1}, {1, 0})};
    MovesInterpolator slide(*steps.front(), moves, Settings(), Cells());
    // Construction alone marks the moving cells as falling; cells without a move are left out.
    EXPECT_TRUE(falling.Falling());
    EXPECT_FALSE(resting.Falling());
    slide.Evaluate(0.5f);
    // In a 5x7 board, row 1 lies at y = -2 and row 0 at y = -3, so half way is -2.5. Column 1
    // stays at x = -1.
    EXPECT_EQ(Platform::Transform::Of(falling.Object()).LocalPosition(), Vector3(-1, -2.5f, 0));
    slide.Finish();
    EXPECT_EQ(Platform::Transform::Of(falling.Object()).LocalPosition(), Vector3(-1, -3, 0));
    // The view itself moves to the new key: the same object is now found at 1:0, and 1:1 is empty.
    EXPECT_EQ(&Cells()[Coordinate(1, 0)], &falling);
    EXPECT_EQ(Cells().Find({1, 1}), nullptr);

    // This one is not evaluated or finished, so constructing it has to be enough to end the fall.
    MovesInterpolator none(*steps.front(), std::nullopt, Settings(), Cells());
    EXPECT_FALSE(none.MakeSense());
    EXPECT_FALSE(falling.Falling()) << "a step without moves ends every fall";
}

TEST(CameraFit, TheBoardTakesTheLargestScaleUpToOneThatFitsItsAnchor)
{
    struct Case
    {
        const char* Name;
        Rect Camera;
        Vector2 Viewport;
        Vector2 Anchor;
        Vector2 Canvas;
        int Columns, Rows;
        float Scale;
        Vector3 Position;
    };
    const Rect screen(0, 0, 1080, 1920);
    // The view is 10 units high, so 1920 pixels give 192 per unit. Half a unit of margin makes a
    // 5x7 board 5.5 by 7.5 units, or 1440 pixels high, and an anchor of 1170 gives 1170 / 1440 =
    // 0.8125. The viewport height 1005 / 1920 lies 0.0234375 above the middle, which is 0.234375
    // units. The 10x10 board needs 10.5 units each way, so the narrower side of the anchor, 1000
    // pixels, decides.
    const Case cases[] = {
        {"room to spare keeps scale 1", screen, {0.5f, 0.5f}, {1080, 1920}, {1080, 1920}, 5, 7, 1, {0, 0, 0}},
        {"the height limits",
         screen,
         {0.5f, 1005.0f / 1920},
         {1000, 1170},
         {1080, 1920},
         5,
         7,
         0.8125f,
         {0, 0.234375f, 0}},
        {"the banner takes the same share",
         Rect(0, 150, 1080, 1770),
         {0.5f, 0.5f},
         {1000, 1170},
         {1080, 1920},
         5,
         7,
         0.8125f,
         {0, 0, 0}},
        {"a wide board is limited by the width",
         screen,
         {0.5f, 0.5f},
         {1000, 1170},
         {1080, 1920},
         10,
         10,
         1000.0f / (192 * 10.5f),
         {0, 0, 0}},
        {"a viewport point off centre moves the board",
         screen,
         {0.25f, 0.75f},
         {1080, 1920},
         {1080, 1920},
         5,
         7,
         1,
         {-2.5f, 2.5f, 0}},
    };
    for (const Case& c : cases)
    {
        // The last argument is the previous scale. It differs from each expected scale, so falling
        // back to it by mistake would fail.
        const auto fit =
            PuzzleCamera::FitBoard(c.Camera, 5, c.Viewport, c.Anchor, c.Canvas, c.Columns, c.Rows, 0.5f, 0.7f);
        EXPECT_NEAR(fit.Scale, c.Scale, 1e-5f) << c.Name;
        EXPECT_NEAR(fit.Position.x, c.Position.x, 1e-5f) << c.Name;
        EXPECT_NEAR(fit.Position.y, c.Position.y, 1e-5f) << c.Name;
    }
}

TEST(CameraFit, AnEmptyRectangleOrCanvasKeepsTheLastScale)
{
    const Rect empty(0, 0, 1080, 0);
    // Each call lacks one size: the camera has no height, the canvas is 0x0, or the anchor is 0x0.
    // The fit has to return the previous scale, 0.7, and a position free of infinities and NaN.
    for (const auto& fit :
         {PuzzleCamera::FitBoard(empty, 5, {0.5f, 0.5f}, {1000, 1000}, {1080, 1920}, 5, 7, 0.5f, 0.7f),
          PuzzleCamera::FitBoard({0, 0, 1080, 1920}, 5, {0.5f, 0.5f}, {1000, 1000}, {0, 0}, 5, 7, 0.5f, 0.7f),
          PuzzleCamera::FitBoard({0, 0, 1080, 1920}, 5, {0.5f, 0.5f}, {0, 0}, {1080, 1920}, 5, 7, 0.5f, 0.7f)})
    {
        EXPECT_EQ(fit.Scale, 0.7f);
        EXPECT_TRUE(std::isfinite(fit.Position.x) && std::isfinite(fit.Position.y));
    }
}

namespace
{
    struct FakeBanner : Korvane::Orlath::Ad::BannerAd
    {
        // Can be changed while the board runs, to see whether the camera notices a new banner
        // height.
        float Height = 150;
        float GetFixedHeight() const override { return Height; }
    };

    struct CameraFixture : BoardFixture
    {
        FakeBanner banner;

        void SetUp() override
        {
            // Bound under its base type, the one the board's own code can ask for.
            Build(3, [this](Platform::DiContainer& c) {
                c.Bind<Korvane::Orlath::Ad::BannerAd>(static_cast<Korvane::Orlath::Ad::BannerAd&>(banner));
            });
            // Fills the board, so that the tap test has cell views to hit.
            Play(game->InitializeGame(nullptr));
        }

        // The safe area is static and outlives the fixture, so a value left behind would shift the
        // camera in later tests.
        void TearDown() override { Platform::Screen::SetSafeArea(std::nullopt); }

        Rect CameraRect() { return objects.Camera->GetCamera()->PixelRect(); }
        float BoardScale() { return Platform::Transform::Of(Board().Object()).LocalScale().x; }
    };
}

TEST_F(CameraFixture, TheCameraLeavesTheBannerAndFollowsTheSafeArea)
{
    EXPECT_EQ(CameraRect(), Rect(0, 150, 1080, 1770));
    EXPECT_GT(BoardScale(), 0.5f);
    EXPECT_LE(BoardScale(), 1.0f);

    Platform::Screen::SetSafeArea(Rect(0, 60, 1080, 1780));
    engine.RunFrame();
    // The banner sits on top of the safe area's lower edge: 60 + 150 = 210, and 1780 - 150 = 1630
    // pixels remain. The banner of 100 below gives 160 and 1680 in the same way.
    EXPECT_EQ(CameraRect(), Rect(0, 210, 1080, 1630));

    banner.Height = 100;
    engine.RunFrame();
    EXPECT_EQ(CameraRect(), Rect(0, 160, 1080, 1680));
}

TEST_F(CameraFixture, BuyingNoAdsGivesTheBannersSpaceBackAtOnce)
{
    const float before = Platform::Transform::Of(Board().Object()).Position().y;
    // No frame runs after this, so the camera has to react to the profile change itself. The safe
    // area and banner height above are checked only after a frame.
    profile.UpdateNoAds(true);
    EXPECT_EQ(CameraRect(), Rect(0, 0, 1080, 1920));
    EXPECT_NE(Platform::Transform::Of(Board().Object()).Position().y, before) << "the board is fitted again";
}

TEST_F(CameraFixture, TapsLandOnTheCellUnderThePointer)
{
    std::vector<Coordinate> tapped;
    std::vector<Platform::Subscription> subscriptions;
    for (const auto& [coord, view] : Cells().Cells())
    {
        // The coordinate is copied into the handler, so each one still reports its own cell after
        // the loop has moved on.
        subscriptions.push_back(view->OnClickObject.Subscribe([&, c = coord](CellObject*) { tapped.push_back(c); }));
    }
    // Two opposite corners and the centre: an error in scale would show at the corners, an offset
    // at the centre too.
    for (const Coordinate cell : {Coordinate(0, 0), Coordinate(4, 6), Coordinate(2, 3)})
    {
        Tap(cell);
    }
    EXPECT_EQ(tapped, (std::vector<Coordinate>{{0, 0}, {4, 6}, {2, 3}}));
}

TEST(BoardServices, TheBoardsSoundsHapticsAndAnalyticsGoToTheAppsServices)
{
    Platform::Engine engine{Platform::EngineOptions{Frame}};
    engine.GetScenes().Register("Services", [](Platform::Scene&) {});
    Platform::Scene& scene = engine.GetScenes().LoadScene("Services");
    Platform::SceneObject& object = scene.CreateObject("Services");
    auto& audio = object.AddComponent<Korvane::Orlath::Audio::AudioManager>();
    auto& vibration = object.AddComponent<Korvane::Orlath::VibrationService>();
    auto& analytics = object.AddComponent<Korvane::Orlath::AnalyticsService>();
    Platform::DiContainer root;
    root.Bind(audio);
    root.Bind(vibration);
    root.Bind(analytics);

    // A child container: the services are bound in the root, so binding the adapters has to find
    // them through the parent.
    Platform::DiContainer scenes(&root);
    BindBoardServices(scenes);
    // The casts check that the board's interfaces lead to the real adapters, not just to some
    // object.
    EXPECT_NE(dynamic_cast<BoardAudio*>(scenes.TryResolve<IBoardAudio>()), nullptr);
    EXPECT_NE(dynamic_cast<BoardHaptics*>(scenes.TryResolve<IBoardHaptics>()), nullptr);
    EXPECT_NE(dynamic_cast<BoardAnalytics*>(scenes.TryResolve<IBoardAnalytics>()), nullptr);

    Platform::DiContainer none;
    // With no audio service to wrap, binding must not fail, and the interface is simply left
    // unresolved.
    BindBoardServices(none);
    EXPECT_EQ(none.TryResolve<IBoardAudio>(), nullptr) << "without the services the board plays nothing";
}
