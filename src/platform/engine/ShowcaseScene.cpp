/*
 * Fills a scene with a fixed sample of drawing features: tinted, sliced and layered sprites with
 * world text, then a canvas with text, a button, radial fills and a half-transparent group. Build
 * makes the camera, the board and the canvas in turn, and the helpers add children to the object
 * they are given. Overlap on the board follows the sorting orders, while on the canvas it follows
 * the order of creation, so moving a call there changes what lies on top.
 */
#include "platform/engine/ShowcaseScene.h"

#include "platform/engine/Camera.h"
#include "platform/engine/ProceduralSprites.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/UiFactory.h"

namespace Platform::Showcase
{
    namespace
    {
        const Color Night = Rgb(0x1B2440);
        const Color Plate = Rgb(0x2A3760);
        const Color Ink = Rgb(0x2B3350);

        // The position is local to the parent. The renderer is returned so that callers can go on
        // to set its draw mode and size or add children to its object.
        SpriteRenderer& AddSprite(SceneObject& parent, std::string name, Vector3 position, std::string_view sprite,
                                  Color tint, int order)
        {
            SceneObject& object = parent.CreateChild(std::move(name));
            Transform::Of(object).SetLocalPosition(position);
            auto& renderer = object.AddComponent<SpriteRenderer>();
            renderer.SetSprite(ProceduralSprites::Get(sprite));
            renderer.SetColor(tint);
            renderer.SetSortingOrder(order);
            return renderer;
        }

        // The cell takes order 1, its gloss 3 and its label 4, so the number lies on top. An empty
        // number adds no label, as for the cell under the magnet.
        void AddCell(SceneObject& board, std::string name, float x, Color tint, std::string number)
        {
            SpriteRenderer& cell = AddSprite(board, std::move(name), {x, -3, 0}, "Cell", tint, 1);
            AddSprite(cell.Object(), "Gloss", {}, "CellGloss", Color::White(), 3);
            if (!number.empty())
            {
                SceneObject& label = cell.Object().CreateChild("Label");
                Transform::Of(label);
                auto& text = label.AddComponent<WorldText>();
                text.SetText(std::move(number));
                text.SetFontSize(0.46f);
                text.SetFontStyle(FontStyle::Bold);
                text.SetSize({0.9f, 0.6f});
                text.SetSortingOrder(4);
            }
        }
    }

    void Build(Scene& scene)
    {
        SceneObject& cameraObject = scene.CreateObject("Main Camera");
        Transform::Of(cameraObject).SetLocalPosition({0, 0, -10});
        Camera& camera = cameraObject.AddComponent<Camera>();
        camera.SetOrthographicSize(5);
        camera.SetBackgroundColor(Night);

        // The world: a plate with a row of cells, the first one a plain tinted sprite, two of
        // one group joined by a connector, and a magnet under ice.
        SceneObject& board = scene.CreateObject("Board");
        Transform::Of(board);
        // Plate and connector share order 0 and z 0, so tree order decides and the plate must be
        // created first to lie beneath.
        SpriteRenderer& plate = AddSprite(board, "Plate", {0, -3, 0}, "BoardBackground", Plate, 0);
        plate.SetDrawMode(SpriteDrawMode::Sliced);
        plate.SetSize({4.3f, 1.3f});
        AddSprite(board, "Tinted", {-1.5f, -3, 0}, "Cell", Rgb(0xFF8A3D), 1);
        SpriteRenderer& connector = AddSprite(board, "Connector", {0, -3, 0}, "ConnectorSide", Rgb(0x37B1FF), 0);
        connector.SetDrawMode(SpriteDrawMode::Sliced);
        // Centred on x 0, a width of 1.667 reaches from about -0.83 to 0.83, past the centres of
        // the cells at -0.5 and 0.5, which cover it with their order 1.
        connector.SetSize({1.667f, 1});
        AddCell(board, "Cell 2a", -0.5f, Rgb(0x37B1FF), "2");
        AddCell(board, "Cell 2b", 0.5f, Rgb(0x37B1FF), "2");
        AddCell(board, "Magnet cell", 1.5f, Rgb(0x22CE4F), {});
        // Orders 5 and 6 put the magnet above its cell and gloss, and the ice above the magnet.
        AddSprite(board, "Magnet", {1.5f, -3, 0}, "Magnet", Color::White(), 5).Object().GetComponent<Transform>()->SetLocalScale(
            {0.7f, 0.7f, 1});
        AddSprite(board, "Ice", {1.5f, -3, 0}, ProceduralSprites::IceFrameName(4), Color::White(), 6);

        // The interface.
        SceneObject& canvas = Ui::CreateCanvas(scene, "Canvas");
        Ui::CreateText(canvas, "Title", RectLayout::At({0.5f, 1}, {0, -170}, {1000, 160}), "Numbers", 110, Color::White(),
                       FontStyle::Bold);

        const RectLayout panelPlace = RectLayout::At({0.5f, 0.5f}, {0, 460}, {920, 400});
        RectLayout shadowPlace = panelPlace;
        // The shadow becomes 984 by 464 at y 450, against 920 by 400 at y 460 for the panel. It is
        // created first so that the panel covers its middle.
        shadowPlace.SizeDelta += Vector2(64, 64);
        shadowPlace.AnchoredPosition += Vector2(0, -10);
        Ui::CreateImage(canvas, "Panel shadow", shadowPlace, "PanelShadow", Color::White(), Image::Type::Sliced)
            .SetRaycastTarget(false);
        Image& panel = Ui::CreateImage(canvas, "Panel", panelPlace, "Panel", Rgb(0xF4F6FB), Image::Type::Sliced);
        Ui::CreateText(panel.Object(), "Rich text", RectLayout::At({0.5f, 1}, {0, -90}, {840, 110}),
                       "Merge <color=#ff6e69>numbers</color> to win", 60, Ink, FontStyle::Bold);
        Ui::CreateButton(panel.Object(), "Play", RectLayout::At({0.5f, 0}, {0, 80}, {480, 136}, {0.5f, 0}), "Button",
                         Rgb(0x22CE4F), "PLAY", 60);

        const Vector2 discs[3] = {FillQuarter, FillHalf, FillWhole};
        const float amounts[3] = {0.25f, 0.5f, 1.0f};
        const char* captions[3] = {"25%", "50%", "100%"};
        // The three arrays are read by one index, so their entries must stay in step. Track and
        // fill share one place, and the track comes first to show where the fill leaves the disc
        // open.
        for (int i = 0; i < 3; ++i)
        {
            const RectLayout place = RectLayout::At({0, 0}, discs[i], {2 * FillRadius, 2 * FillRadius});
            Ui::CreateImage(canvas, std::string("Track ") + captions[i], place, "Disc", Rgb(0x3A4670));
            Image& fill = Ui::CreateImage(canvas, std::string("Fill ") + captions[i], place, "Disc", Rgb(0x37B1FF),
                                          Image::Type::Filled);
            fill.SetFillMethod(FillMethod::Radial360);
            fill.SetFillAmount(amounts[i]);
            Ui::CreateText(canvas, std::string("Caption ") + captions[i],
                           RectLayout::At({0, 0}, discs[i] - Vector2(0, FillRadius + 50), {220, 60}), captions[i], 44,
                           Color::White());
        }

        SceneObject& group = Ui::CreateElement(canvas, "Half opacity", RectLayout::At({0, 0}, {540, 700}, {800, 140}));
        // Alpha is applied to each graphic as it is drawn, not to the group as one picture, so the
        // plate also shows through the caption.
        group.AddComponent<CanvasGroup>().SetAlpha(0.5f);
        Ui::CreateImage(group, "Plate", RectLayout::Stretch(), "RoundedRect", Color::White(), Image::Type::Sliced);
        Ui::CreateText(group, "Caption", RectLayout::Stretch(), "Opacity group", 48, Ink, FontStyle::Bold);
    }
}
