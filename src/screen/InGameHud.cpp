/*
 * Construct stores the collaborators, Initialize connects the score, the pause button and the loss
 * of focus to their handlers, and Dispose disconnects them. The score goes from the board's event
 * straight to the label, while the button and the focus loss both end in the pause popup. Label
 * and button are optional scene parts.
 */
#include "screen/InGameHud.h"

#include "platform/ui/Button.h"
#include "platform/log/Log.h"
#include "rules/NumbersGame.h"
#include "screen/BoardServices.h"
#include "screen/NumbersBoard.h"
#include "services/AppService.h"
#include "shell/PopupHelper.h"
#include "shell/PopupPause.h"
#include "shell/TextSmoothCounter.h"

#include <string>

namespace Korvane::Orlath::Modules::Puzzle
{
    void InGameHud::Construct(NumbersBoard& board, Puzzles::Numbers::NumbersGame& game, IBoardAudio* audioManager,
                              IBoardHaptics* vibrationService, PopupPause& popupPause, AppService& appService)
    {
        // Audio and haptics come as pointers and may be null; the others are required.
        _board = &board;
        _game = &game;
        _audioManager = audioManager;
        _vibrationService = vibrationService;
        _popupPause = &popupPause;
        _appService = &appService;
    }

    void InGameHud::Initialize()
    {
        _scoreChanged =
            _board->OnBoardScoreChanged.Subscribe([this](std::uint64_t score) { OnBoardScoreChanged(score); });
        if (_parts.PauseButton != nullptr)
            _pauseListener = _parts.PauseButton->onClick().AddListener([this] { OnPauseClick(); });
        _focusLost = _appService->OnApplicationFocusLost.Subscribe([this] { ApplicationFocusLostHandler(); });
        // The event reports only later changes, so the score the game already has is put in the
        // label here.
        if (_parts.ScoreLabel != nullptr)
            _parts.ScoreLabel->SetValue(_game->State()->Score());
    }

    void InGameHud::Dispose()
    {
        _scoreChanged.Dispose();
        // An id of 0 means that no listener is held, so a Dispose without Initialize, or a second
        // one, removes nothing from the button.
        if (_parts.PauseButton != nullptr && _pauseListener != 0)
            _parts.PauseButton->onClick().RemoveListener(_pauseListener);
        _pauseListener = 0;
        _focusLost.Dispose();
    }

    void InGameHud::OnBoardScoreChanged(std::uint64_t score)
    {
        if (_parts.ScoreLabel != nullptr)
            _parts.ScoreLabel->SetValue(score);
    }

    void InGameHud::OnPauseClick()
    {
        // The sound and the haptic answer a press, so they belong to this path and not to the
        // focus loss, which opens the same popup silently.
        if (_audioManager != nullptr)
            _audioManager->Play(Audio::SoundType::ButtonClick, false);
        if (_vibrationService != nullptr)
            _vibrationService->PerformHaptic(HapticTypes::LightImpact);
        _popupPause->Show();
    }

    void InGameHud::ApplicationFocusLostHandler()
    {
        const bool popupOpen = PopupHelper::HasAnyPopupInContainer(_parts.PopupsContainer);
        Platform::Log::Info(std::string("ApplicationFocusLostHandler: ") + (popupOpen ? "True" : "False"));
        // A popup that is already open stays as it is, and no pause popup is put on top of it.
        if (popupOpen)
            return;
        _popupPause->Show();
    }
}
