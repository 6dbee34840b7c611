/*
 * Tests which object a touch or click reaches when interface and world overlap. Stage builds one
 * scene of cells, a button and a curtain, with counters for what was hit. The Routing tests inject
 * pointer events into a backend without a window and run one frame. The last test sends SDL mouse
 * events through a real window of several sizes, where a point must first pass the letterbox to
 * reach the 1080 by 1920 design space.
 */
#include "EngineTestSupport.h"

#include "platform/backend/SdlBackend.h"
#include "platform/render/Camera.h"
#include "platform/engine/Presenter.h"
#include "platform/render/ProceduralSprites.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Transform.h"
#include "platform/ui/UiFactory.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace
{
    class ClickCounter : public Component, public IPointerClickHandler
    {
    public:
        void OnPointerClick(const PointerEventData&) override { ++Clicks; }
        int Clicks = 0;
    };

    // A cell in the world under the middle of the screen with a button over it, and a
    // full-screen curtain (off unless a case turns it on) in an opacity group above both.
    struct Stage
    {
        // These pointers are filled in by Build and do not own what they point to, so they are
        // good only after Build and while the scene lives.
        Button* PlayButton = nullptr;
        ClickCounter* Cell = nullptr;
        ClickCounter* OtherCell = nullptr;
        CanvasGroup* Curtain = nullptr;
        int ButtonClicks = 0;

        // The middle of the design space, where the button covers the cell at the origin.
        static constexpr Vector2 ButtonPoint{540, 960};
        // The camera shows 10 units over 1920 pixels, 192 a unit, so the cell at x = 2 is centred
        // at 540 + 384 = 924. The button is 300 wide and ends at 690, well short of it.
        static constexpr Vector2 CellOnlyPoint{540 + 2 * 192, 960};

        void Build(Scene& scene)
        {
            SceneObject& eye = scene.CreateObject("Camera");
            Transform::Of(eye).SetLocalPosition({0, 0, -10});
            // Half the visible height in world units; the 192 pixels a unit used in the tap points
            // depend on it.
            eye.AddComponent<Camera>().SetOrthographicSize(5);
            Cell = &AddCell(scene, "Cell", {0, 0, 0});
            OtherCell = &AddCell(scene, "Other cell", {2, 0, 0});

            SceneObject& canvas = Ui::CreateCanvas(scene, "Canvas");
            PlayButton = &Ui::CreateButton(canvas, "Play", RectLayout::At({0.5f, 0.5f}, {0, 0}, {300, 120}), "Button",
                                           Color::White(), "PLAY");
            // The listener keeps the address of this Stage, which must therefore not be moved or
            // copied once built and must outlive the clicks.
            PlayButton->onClick().AddListener([this] { ++ButtonClicks; });
            // Comes after the button in the canvas, so that it lies above it when switched on.
            SceneObject& curtain = Ui::CreateElement(canvas, "Curtain", RectLayout::Stretch(), false);
            Curtain = &curtain.AddComponent<CanvasGroup>();
            Ui::CreateImage(curtain, "Dim", RectLayout::Stretch(), "", Color(0, 0, 0, 0.5f));
        }

        static ClickCounter& AddCell(Scene& scene, std::string name, Vector3 at)
        {
            SceneObject& object = scene.CreateObject(std::move(name));
            Transform::Of(object).SetLocalPosition(at);
            object.AddComponent<SpriteRenderer>().SetSprite(ProceduralSprites::Get("Cell"));
            object.AddComponent<BoxCollider2D>();
            return object.AddComponent<ClickCounter>();
        }
    };

    struct Routing : EngineTest::EngineFixture
    {
        // The presenter takes the backend by name in its initialiser, so the backend has to be
        // declared first.
        NullBackend backend;
        Presenter presenter{engine, backend};
        Stage stage;

        Routing() { stage.Build(scene); }

        void Tap(Vector2 at)
        {
            // Press and release are queued together and handled within one frame.
            backend.Inject({WindowEventType::PointerDown, 0, at});
            backend.Inject({WindowEventType::PointerUp, 0, at});
            engine.RunFrame();
        }
    };

    // The flags set up the stage and the last three counts are what a single tap must give. The
    // table fills the fields by position, so their order matters.
    struct RoutingCase
    {
        const char* Name;
        Vector2 At;
        bool Curtain;
        bool CurtainBlocks;
        bool ButtonUsable;
        bool GroupUsable;
        int ButtonClicks;
        int CellClicks;
        int OtherCellClicks;
    };
}

// The interface gets touches before the world; an opacity group that blocks touches
// swallows them; an unusable button still keeps them from the world.
TEST_F(Routing, ClicksGoToTheTopmostTarget)
{
    // The first cell lies right under the button, yet its count is 0 in every row, also where the
    // button itself gives no click.
    const RoutingCase cases[] = {
        {"button over a cell", Stage::ButtonPoint, false, true, true, true, 1, 0, 0},
        {"cell with nothing over it", Stage::CellOnlyPoint, false, true, true, true, 0, 0, 1},
        {"curtain that blocks", Stage::ButtonPoint, true, true, true, true, 0, 0, 0},
        {"curtain that blocks, over the world", Stage::CellOnlyPoint, true, true, true, true, 0, 0, 0},
        {"curtain that lets touches through", Stage::ButtonPoint, true, false, true, true, 1, 0, 0},
        {"button switched off", Stage::ButtonPoint, false, true, false, true, 0, 0, 0},
        {"button in a group that is not usable", Stage::ButtonPoint, false, true, true, false, 0, 0, 0},
        {"empty space", {100, 100}, false, true, true, true, 0, 0, 0},
        {"the bar beside the design space", {-50, 960}, false, true, true, true, 0, 0, 0},
    };
    for (const RoutingCase& c : cases)
    {
        // The cases share one stage, so the counters are cleared and all the switches set again
        // for each of them.
        stage.ButtonClicks = 0;
        stage.Cell->Clicks = 0;
        stage.OtherCell->Clicks = 0;
        stage.Curtain->Object().SetActive(c.Curtain);
        stage.Curtain->SetBlocksRaycasts(c.CurtainBlocks);
        stage.PlayButton->SetInteractable(c.ButtonUsable);
        // The button gets its group in the first case, and later cases find it there.
        CanvasGroup* group = stage.PlayButton->Object().GetComponent<CanvasGroup>();
        if (!group)
        {
            group = &stage.PlayButton->Object().AddComponent<CanvasGroup>();
        }
        group->SetInteractable(c.GroupUsable);
        Tap(c.At);
        EXPECT_EQ(stage.ButtonClicks, c.ButtonClicks) << c.Name;
        EXPECT_EQ(stage.Cell->Clicks, c.CellClicks) << c.Name;
        EXPECT_EQ(stage.OtherCell->Clicks, c.OtherCellClicks) << c.Name;
    }
}

TEST_F(Routing, APressThatEndsOffTheButtonIsNoClick)
{
    backend.Inject({WindowEventType::PointerDown, 0, Stage::ButtonPoint});
    // Released far from the button, in the same frame as the press.
    backend.Inject({WindowEventType::PointerUp, 0, {100, 100}});
    engine.RunFrame();
    EXPECT_EQ(stage.ButtonClicks, 0);
}

TEST_F(Routing, CollidersFollowTheirObjectsAndTheCamerasRectangle)
{
    Transform::Of(stage.OtherCell->Object()).SetLocalPosition({-2, 3, 0});
    // Two units left and three up: 540 - 384 = 156 and 960 + 576 = 1536. In design space y grows
    // upwards.
    Tap({540 - 2 * 192, 960 + 3 * 192});
    EXPECT_EQ(stage.OtherCell->Clicks, 1);
    // A camera raised above a banner: the world moves up with the middle of its rectangle.
    Transform::Of(stage.OtherCell->Object()).SetLocalPosition({2, 0, 0});
    // Relies on Build creating the camera before any other object, which makes it the first root.
    Camera* camera = engine.GetScenes().GetSceneByName("Test")->RootObjects()[0]->GetComponent<Camera>();
    // The rectangle runs from 200 to 1920, so its middle is at 1060. Its 1720 pixels show 10
    // units, 172 a unit, which puts the cell at 540 + 344 = 884. The old tap point is now 100
    // pixels below the cell's middle.
    camera->SetPixelRect(Rect(0, 200, 1080, 1720));
    Tap(Stage::CellOnlyPoint);
    EXPECT_EQ(stage.OtherCell->Clicks, 1) << "where the cell was before, it is no more";
    Tap({540 + 2 * camera->View().Zoom(), 200 + 1720 / 2});
    EXPECT_EQ(stage.OtherCell->Clicks, 2);
}

namespace
{
    struct WindowCase
    {
        int Width;
        int Height;
    };
}

// Real mouse events through SDL: the same design point is hit whatever the window's size
// and letterbox; a click in the bar reaches nothing.
TEST(ClickRoutingThroughTheWindow, ClicksMapCorrectlyAtSeveralWindowSizes)
{
    SdlBackendOptions options;
    options.VSync = false;
    options.Audio = false;
    SdlBackend backend(options);
    Engine engine(EngineOptions{EngineTest::Frame});
    Presenter presenter(engine, backend);
    Stage stage;
    // Build fills the stage when the scene loads. Its pointers are first used in the loop below,
    // after a frame has run.
    engine.GetScenes().Register("Stage", [&](Scene& scene) { stage.Build(scene); });
    engine.GetScenes().LoadScene("Stage");

    const auto click = [&](Vector2 window) {
        // Both events go into SDL's queue before the frame that handles them, as a quick click
        // would.
        for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP})
        {
            SDL_Event event{};
            event.type = type;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = static_cast<Sint32>(window.x);
            event.button.y = static_cast<Sint32>(window.y);
            SDL_PushEvent(&event);
        }
        engine.RunFrame();
    };
    // The first two sizes have the design's 9:16 shape and leave no bars. The others are too wide:
    // 1000 by 960 scales by 0.5 to a width of 540, which leaves 230 pixels on either side.
    const WindowCase sizes[] = {{540, 960}, {1080, 1920}, {1000, 960}, {1920, 1080}, {600, 960}};
    for (const WindowCase& size : sizes)
    {
        backend.SetWindowSize(size.Width, size.Height);
        // Lets the new size take effect before the click is placed by it.
        engine.RunFrame();
        const Letterbox box = Letterbox::Fit(size.Width, size.Height);
        stage.ButtonClicks = 0;
        stage.OtherCell->Clicks = 0;
        click(box.DesignToWindow(Stage::ButtonPoint));
        EXPECT_EQ(stage.ButtonClicks, 1) << size.Width << "x" << size.Height;
        click(box.DesignToWindow(Stage::CellOnlyPoint));
        EXPECT_EQ(stage.OtherCell->Clicks, 1) << size.Width << "x" << size.Height;
        // Skips windows without a side bar, where there would be no point inside one to click.
        if (box.OffsetX >= 2)
        {
            click({box.OffsetX / 2, size.Height / 2.0f});
            // The two earlier clicks account for the 2. The first cell's count is not cleared in
            // this loop, so a hit on it at any size would show here.
            EXPECT_EQ(stage.ButtonClicks + stage.OtherCell->Clicks + stage.Cell->Clicks, 2)
                << "nothing in the bar, " << size.Width << "x" << size.Height;
        }
    }
}
