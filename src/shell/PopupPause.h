#pragma once

#include "shell/PopupBaseGeneric.h"

namespace Platform
{
    class DiContainer;
}

namespace Korvane::Orlath
{
    class QuorvexService;
}

namespace Korvane::Orlath::Modules::Puzzle
{
    class PuzzleToken;

    // The pause during a puzzle: home, restart after a confirmation, resume by closing.
    class PopupPause : public PopupBaseGeneric<NoAnswer>
    {
    public:
        void InjectDependencies(Platform::DiContainer& container);
        void Construct(PuzzleToken& token, QuorvexService& quorvex);

        // Scene-set values.
        void SetButtons(Platform::Button* goRestart, Platform::Button* goHome, Platform::Button* cancelConfirmation,
                        Platform::Button* confirmRestart)
        {
            _goRestart = goRestart;
            _goHome = goHome;
            _cancelConfirmationBtn = cancelConfirmation;
            _confirmRestartBtn = confirmRestart;
        }
        void SetStates(Platform::SceneObject* initialState, Platform::SceneObject* confirmState)
        {
            _initialState = initialState;
            _confirmState = confirmState;
        }

        // Ends the puzzle at once; the scene goes with it, so the popup is not hidden.
        void OnHomeBtnClick();
        // Asks for a confirmation first.
        void OnRestartBtnClick();
        void OnCancelConformationBtnClick();
        void OnConfirmRestartBtnClick();

    protected:
        void Awake() override;
        void OnDestroy() override;
        // Resumes, and tells the campaigns the game goes on.
        void OnCloseBtnClickHandler() override;

    private:
        Platform::Task<> ConfirmRestart();
        void ShowConfirmation(bool confirm);

        Platform::Button* _goRestart = nullptr;
        Platform::Button* _goHome = nullptr;
        Platform::SceneObject* _initialState = nullptr;
        Platform::SceneObject* _confirmState = nullptr;
        Platform::Button* _cancelConfirmationBtn = nullptr;
        Platform::Button* _confirmRestartBtn = nullptr;
        PuzzleToken* _token = nullptr;
        QuorvexService* _quorvex = nullptr;
        int _listeners[4] = {};
    };
}
