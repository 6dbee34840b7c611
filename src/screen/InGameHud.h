/*
 * Connects the scene's score label and pause button to the board, the game and the pause popup.
 * Scene objects come in as one Parts value through SetParts, the rest through Construct, and all
 * are kept as plain pointers that this class does not own. The two subscriptions and the listener
 * number are members because they have to outlast the call that creates them.
 */
#pragma once

#include "platform/di/Interfaces.h"
#include "platform/scene/Component.h"
#include "platform/reactive/Subscription.h"

#include <cstdint>

namespace Platform
{
    class Button;
    class SceneObject;
}

namespace Korvane::Puzzles::Numbers
{
    class NumbersGame;
}

namespace Korvane::Utilities
{
    class TextSmoothCounter;
}

namespace Korvane::Orlath
{
    class AppService;
}

namespace Korvane::Orlath::Modules::Puzzle
{
    class IBoardAudio;
    class IBoardHaptics;
    class NumbersBoard;
    class PopupPause;

    // The top bar of the puzzle: the score, easing up to the board's, and the pause button.
    // Losing focus pauses the game unless a popup is already open.
    class InGameHud : public Platform::Component, public Platform::IInitializable, public Platform::IDisposable
    {
    public:
        // Scene-set values.
        struct Parts
        {
            Utilities::TextSmoothCounter* ScoreLabel = nullptr;
            Platform::Button* PauseButton = nullptr;
            // Where the puzzle's popups live.
            Platform::SceneObject* PopupsContainer = nullptr;
        };

        void SetParts(const Parts& parts) { _parts = parts; }

        // Audio and haptics are pointers of the kind NumbersBoard accepts as null; the others are
        // references and must outlive this object.
        void Construct(NumbersBoard& board, Puzzles::Numbers::NumbersGame& game, IBoardAudio* audioManager,
                       IBoardHaptics* vibrationService, PopupPause& popupPause, AppService& appService);

        void Initialize() override;
        void Dispose() override;

    private:
        // Takes the whole score, as the board raises it, not the amount just added.
        void OnBoardScoreChanged(std::uint64_t score);
        void OnPauseClick();
        void ApplicationFocusLostHandler();

        Parts _parts;
        NumbersBoard* _board = nullptr;
        Puzzles::Numbers::NumbersGame* _game = nullptr;
        IBoardAudio* _audioManager = nullptr;
        IBoardHaptics* _vibrationService = nullptr;
        PopupPause* _popupPause = nullptr;
        AppService* _appService = nullptr;
        Platform::Subscription _scoreChanged;
        Platform::Subscription _focusLost;
        int _pauseListener = 0;
    };
}
