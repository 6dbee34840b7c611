/*
 * Checks how pointer input becomes enter, down, up, click and exit calls on scene objects, and how
 * long a back key press lasts. A fake hit tester says which object lies under a point, the
 * engine's input finds the handler on it or on its parent, and the buttons note each call in the
 * fixture's trace. The tests feed positions in, run frames and compare that trace.
 */
#include "EngineTestSupport.h"

#include "platform/scene/Input.h"

#include <map>

using namespace Platform;
using namespace EngineTest;

namespace
{
    // Stands in for the renderer's hit testing: rectangles in design units, topmost last.
    class FakeHitTester : public IHitTester
    {
    public:
        struct Area
        {
            SceneObject* Object;
            float x0, y0, x1, y1;
        };
        std::vector<Area> Areas;

        // Searches from the back, so the area added last wins where several overlap: (20, 20) lies
        // in both play and label and gives label. The low edges belong to an area and the high
        // ones do not. Inactive objects are passed over, and null means nothing was hit.
        SceneObject* Raycast(Vector2 p) override
        {
            for (auto it = Areas.rbegin(); it != Areas.rend(); ++it)
                if (p.x >= it->x0 && p.x < it->x1 && p.y >= it->y0 && p.y < it->y1 && it->Object->ActiveInHierarchy())
                    return it->Object;
            return nullptr;
        }
    };

    class Button : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerClickHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler
    {
    public:
        Button(std::vector<std::string>& log, std::string name) : _log(log), _name(std::move(name)) {}
        void OnPointerDown(const PointerEventData&) override { _log.push_back(_name + " down"); }
        void OnPointerUp(const PointerEventData&) override { _log.push_back(_name + " up"); }
        void OnPointerClick(const PointerEventData&) override { _log.push_back(_name + " click"); }
        void OnPointerEnter(const PointerEventData&) override { _log.push_back(_name + " enter"); }
        void OnPointerExit(const PointerEventData&) override { _log.push_back(_name + " exit"); }

    private:
        std::vector<std::string>& _log;
        std::string _name;
    };

    // A button with a label inside it and a second button to the right. The label has no handlers
    // of its own, so hits on it show whether events climb to the parent.
    struct Clicks : EngineFixture
    {
        FakeHitTester hits;
        SceneObject& play = scene.CreateObject("play");
        SceneObject& label = play.CreateChild("label");
        SceneObject& settings = scene.CreateObject("settings");

        Clicks()
        {
            play.AddComponent<Button>(trace, "play");
            settings.AddComponent<Button>(trace, "settings");
            hits.Areas = {{&play, 0, 0, 100, 100}, {&label, 10, 10, 50, 50}, {&settings, 200, 0, 300, 100}};
            engine.GetInput().SetHitTester(&hits);
        }

        // Gives down and up before the one frame it runs, so a whole tap fits between two frames.
        void Tap(Vector2 down, Vector2 up, int finger = 1)
        {
            engine.GetInput().PointerDown(down, finger);
            engine.GetInput().PointerUp(up, finger);
            engine.RunFrame();
        }
    };
}

TEST_F(Clicks, ClickNeedsDownAndUpOnTheSameTarget)
{
    struct Case
    {
        const char* name;
        Vector2 down;
        Vector2 up;
        std::vector<std::string> expected;
    };
    // The up goes to the object that took the down, wherever the finger is lifted, and the click
    // follows only if that is still the target. Dragging from settings onto play thus gives
    // settings its up and play nothing at all.
    const Case cases[] = {
        {"on the button", {5, 5}, {90, 90}, {"play enter", "play down", "play up", "play click", "play exit"}},
        {"on a child without handlers: goes to its parent",
         {20, 20},
         {20, 20},
         {"play enter", "play down", "play up", "play click", "play exit"}},
        {"dragged off", {5, 5}, {250, 50}, {"play enter", "play down", "play up", "play exit"}},
        {"dragged on", {250, 50}, {5, 5}, {"settings enter", "settings down", "settings up", "settings exit"}},
        {"on nothing", {500, 500}, {500, 500}, {}},
    };
    for (const auto& c : cases)
    {
        trace.clear();
        Tap(c.down, c.up);
        EXPECT_EQ(trace, c.expected) << c.name;
    }
}

TEST_F(Clicks, InactiveOrDisabledTargetsGetNothing)
{
    play.SetActive(false);
    Tap({5, 5}, {5, 5});
    EXPECT_TRUE(trace.empty());
    play.SetActive(true);
    // The object itself stays active here, so the hit tester still returns it; the input has to
    // pass over the disabled component.
    play.GetComponent<Button>()->SetEnabled(false);
    Tap({5, 5}, {5, 5});
    EXPECT_TRUE(trace.empty());
}

TEST_F(Clicks, ATargetDestroyedBetweenDownAndUpIsForgotten)
{
    engine.GetInput().PointerDown({5, 5}, 1);
    engine.RunFrame();
    SceneObject::Destroy(play);
    engine.RunFrame();
    // The areas hold plain pointers to the destroyed object and its child, which Raycast would
    // follow, so they go before the next event.
    hits.Areas = {};
    engine.GetInput().PointerUp({5, 5}, 1);
    engine.RunFrame();
    // Neither up nor exit arrives, as their receiver is gone.
    EXPECT_EQ(trace, (std::vector<std::string>{"play enter", "play down"}));
}

TEST_F(Clicks, MouseHoverEntersAndExits)
{
    auto& input = engine.GetInput();
    input.PointerMove({5, 5});
    // This point is over the label, whose events go to play, so moving there is no exit and no
    // second enter.
    input.PointerMove({20, 20});
    input.PointerMove({250, 50});
    engine.RunFrame();
    EXPECT_EQ(trace, (std::vector<std::string>{"play enter", "play exit", "settings enter"}));
    EXPECT_EQ(input.PointerPosition(), Vector2(250, 50));
}

TEST_F(EngineFixture, BackKeyHoldsForExactlyTheNextFrame)
{
    struct BackReader : Component
    {
        std::vector<bool> seen;
        void Update() override { seen.push_back(Engine::Get().GetInput().GetBackKeyDown()); }
    };
    auto& reader = scene.CreateObject("r").AddComponent<BackReader>();
    engine.RunFrame();
    // Pressed between the first and the second frame, so the reader sees it in the second only and
    // it is cleared by the third.
    engine.GetInput().BackKey();
    engine.RunFrames(2);
    EXPECT_EQ(reader.seen, (std::vector<bool>{false, true, false}));
}
