/*
 * Turns clicks on the pause popup into ways of ending or resuming the puzzle. Home reports its
 * result to the puzzle token at once, while restart first swaps the initial state for a
 * confirmation and reports only after the popup has hidden. Closing resumes play and sends off a
 * campaign request. Injection supplies the token and the campaign service, and Awake and OnDestroy
 * share one table of listener ids.
 */
#include "shell/PopupPause.h"

#include "monetisation/QuorvexService.h"
#include "platform/di/DiContainer.h"
#include "platform/ui/Button.h"
#include "platform/scene/SceneObject.h"
#include "shell/PuzzleToken.h"

namespace Korvane::Orlath::Modules::Puzzle
{
    void PopupPause::InjectDependencies(Platform::DiContainer& container)
    {
        container.Call(*this, &PopupBase::Construct);
        container.Call(*this, &PopupPause::Construct);
    }

    void PopupPause::Construct(PuzzleToken& token, QuorvexService& quorvex)
    {
        _token = &token;
        _quorvex = &quorvex;
    }

    void PopupPause::Awake()
    {
        PopupBaseGeneric::Awake();
        // Buttons and handlers pair up by index, and OnDestroy rebuilds the same button order to
        // find each listener id. Reordering one list alone would wire or remove the wrong
        // listener. A missing button leaves its id at 0, which OnDestroy skips.
        Platform::Button* buttons[4] = {_goHome, _goRestart, _cancelConfirmationBtn, _confirmRestartBtn};
        void (PopupPause::*handlers[4])() = {&PopupPause::OnHomeBtnClick, &PopupPause::OnRestartBtnClick,
                                             &PopupPause::OnCancelConformationBtnClick,
                                             &PopupPause::OnConfirmRestartBtnClick};
        for (int i = 0; i < 4; ++i)
            if (buttons[i] != nullptr)
                _listeners[i] =
                    buttons[i]->onClick().AddListener([this, handler = handlers[i]] { (this->*handler)(); });
    }

    void PopupPause::OnDestroy()
    {
        PopupBaseGeneric::OnDestroy();
        Platform::Button* buttons[4] = {_goHome, _goRestart, _cancelConfirmationBtn, _confirmRestartBtn};
        for (int i = 0; i < 4; ++i)
            if (buttons[i] != nullptr && _listeners[i] != 0)
                buttons[i]->onClick().RemoveListener(_listeners[i]);
    }

    void PopupPause::OnHomeBtnClick()
    {
        if (_token != nullptr)
            _token->Finish(PuzzleResult::Kind::Home);
    }

    void PopupPause::ShowConfirmation(bool confirm)
    {
        if (_confirmState != nullptr)
            _confirmState->SetActive(confirm);
        if (_initialState != nullptr)
            _initialState->SetActive(!confirm);
    }

    void PopupPause::OnRestartBtnClick()
    {
        ShowConfirmation(true);
    }

    void PopupPause::OnCancelConformationBtnClick()
    {
        ShowConfirmation(false);
    }

    void PopupPause::OnConfirmRestartBtnClick()
    {
        Scope().Start(ConfirmRestart());
    }

    Platform::Task<> PopupPause::ConfirmRestart()
    {
        // Hiding completes before the token hears of the restart, and the empty token means no
        // caller can cut it short.
        co_await Hide(Platform::CancellationToken::None());
        if (_token != nullptr)
            _token->Finish(PuzzleResult::Kind::Restart);
    }

    void PopupPause::OnCloseBtnClickHandler()
    {
        PopupBaseGeneric::OnCloseBtnClickHandler();
        if (_quorvex != nullptr)
            _quorvex->RequestCampaign("gameResume").Forget();
    }
}
