/*
 * Builds the menu scene in code: a module object with its installer, then a canvas with the
 * background, logo, tiles, best score and buttons. The screen component is created early, because
 * the installer and both click listeners refer to it. It receives its own references last, once
 * the score text, the settings popup and the play button exist. Offsets count from the anchor with
 * y pointing up, so elements hung from the top edge have a negative y and the play button at the
 * bottom a positive one.
 */
#include "shell/MenuScene.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectLayout.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiFactory.h"
#include "platform/localisation/LocalizationManager.h"
#include "shell/GameFlowPopupViews.h"
#include "shell/InstallerMenuUI.h"
#include "shell/MenuModule.h"
#include "shell/MenuTiles.h"
#include "shell/MenuUI.h"
#include "shell/PopupSettings.h"
#include "shell/PopupViews.h"

namespace Korvane::Orlath::Modules::Menu
{
    using namespace Platform;

    namespace
    {
        const Color Night = Rgb(0x1B2440);
        const Color Dusk = Rgb(0x2E3C6E);
        const Color Gold = Rgb(0xFFB432);
        constexpr const char* BestScoreTerm = "menu.best.score";
        const Color Green = Rgb(0x22CE4F);

        // A row of numbered tiles under the logo, in the board's colours (MenuTiles).
        void AddTileRow(SceneObject& parent)
        {
            // Powers of two in rising order, as MenuTiles derives each colour from the tile's
            // index and not from its text.
            const char* numbers[] = {"2", "4", "8", "16", "32"};
            const float size = 150;
            const float pitch = 172;
            std::vector<Image*> tiles;
            for (int i = 0; i < 5; ++i)
            {
                // Centres the row on x = 0: the tiles stand at -344, -172, 0, 172 and 344, which
                // leaves a gap of 22 between tiles 150 wide.
                const float x = (i - 2) * pitch;
                // The second and fourth tiles sit 26 higher, which gives the row a zigzag.
                const float y = (i % 2 == 0) ? 0 : 26;
                Image& tile = Ui::CreateImage(parent, std::string("Tile ") + numbers[i],
                                              RectLayout::At({0.5f, 0.5f}, {x, y}, {size, size}), "RoundedRect",
                                              Color::White(), Image::Type::Sliced);
                tile.SetRaycastTarget(false);
                Ui::CreateText(tile.Object(), "Number", RectLayout::Stretch(), numbers[i], 72, Color::White(),
                               FontStyle::Bold)
                    .SetRaycastTarget(false);
                // The order must be kept: index 0 is coloured as level 1, the tile showing 2, and
                // index 4 as level 5, the tile showing 32.
                tiles.push_back(&tile);
            }
            parent.AddComponent<MenuTiles>().SetTiles(std::move(tiles));
        }
    }

    void BuildMenuScene(Scene& scene)
    {
        SceneObject& moduleObject = scene.CreateObject("MenuModule");
        auto& module = moduleObject.AddComponent<MenuModule>();
        auto& installer = moduleObject.AddComponent<InstallerMenuUI>();
        module.AddInstaller(installer);

        SceneObject& canvas = Ui::CreateCanvas(scene, "MenuCanvas");
        SceneObject& screen = Ui::CreateElement(canvas, "MenuUI", RectLayout::Stretch());
        auto& menuUI = screen.AddComponent<MenuUI>();
        // The installer dereferences this pointer when it binds, so it has to be set before the
        // bindings are installed.
        installer.SetMenuUI(&menuUI);

        Ui::CreateImage(screen, "Background", RectLayout::Stretch(), {}, Night);
        // The glow stretches over the whole screen and is only decoration, so it is kept out of
        // raycasts.
        Ui::CreateImage(screen, "Glow", RectLayout::Stretch(), "GradientVertical", Dusk).SetRaycastTarget(false);

        Ui::CreateImage(screen, "Logo", RectLayout::At({0.5f, 1}, {0, -420}, {400, 400}), "Logo")
            .SetRaycastTarget(false);
        Ui::CreateText(screen, "Title", RectLayout::At({0.5f, 1}, {0, -700}, {1000, 150}), "Numbers", 124,
                       Color::White(), FontStyle::Bold);
        // The holder is wide enough for the row, which reaches 344 + 75 = 419 to each side, 838 of
        // the 1000 units.
        SceneObject& tiles = Ui::CreateElement(screen, "Tiles", RectLayout::At({0.5f, 0.5f}, {0, 30}, {1000, 220}));
        AddTileRow(tiles);

        // Best score.
        const RectLayout bestPlace = RectLayout::At({0.5f, 0.5f}, {0, -250}, {640, 210});
        Image& best = Ui::CreateImage(screen, "BestScorePanel", bestPlace, "Panel", Color::White().WithAlpha(0.12f),
                                      Image::Type::Sliced);
        Ui::CreateImage(best.Object(), "Crown", RectLayout::At({0.5f, 1}, {0, -2}, {96, 96}), "IconCrown", Gold);
        UI::PopupViews::MakeLabel(best.Object(), "Caption", RectLayout::At({0.5f, 1}, {0, -86}, {600, 50}),
                                  BestScoreTerm, 40, Color::White().WithAlpha(0.7f));
        // The "0" is a placeholder until MenuUI::Initialize writes the profile's best score.
        Text& bestScore = Ui::CreateText(best.Object(), "BestScore", RectLayout::At({0.5f, 0}, {0, 50}, {600, 90}), "0",
                                         76, Color::White(), FontStyle::Bold);

        // The label starts with the play term; MenuUI::Initialize switches it to the continue term
        // when the profile has a game to go on with.
        Button& play = Ui::CreateButton(screen, "Play", RectLayout::At({0.5f, 0}, {0, 260}, {640, 190}, {0.5f, 0}),
                                        "Button", Green, LocalizationManager::GetTranslation(MenuUI::PlayTerm), 78);
        // menuUI is itself a reference, so the capture refers to the component and not to a local
        // that ends with this function.
        play.onClick().AddPersistentListener([&menuUI] { menuUI.PlayPuzzle(); });
        Button& settings = Ui::CreateButton(screen, "Settings", RectLayout::At({1, 1}, {-110, -120}, {144, 152}),
                                            "RoundButton", Rgb(0x4A5A94));
        Ui::CreateImage(settings.Object(), "Icon", RectLayout::At({0.5f, 0.5f}, {0, 6}, {84, 84}), "IconSettings")
            .SetRaycastTarget(false);
        settings.onClick().AddPersistentListener([&menuUI] { menuUI.ShowSettings(); });

        // Popups go below the screen object, whose back key they shadow.
        auto& popupSettings = UI::GameFlowPopupViews::BuildPopupSettings(screen);
        // The label was made along with the button, so it is looked up among the button's
        // children.
        menuUI.SetReferences(&bestScore, &popupSettings, &play, play.Object().GetComponentInChildren<Text>(true));
    }
}
