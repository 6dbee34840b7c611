/*
 * Links the board's no-more-moves event to the result popup and polls the back key to finish the
 * puzzle. Construct must come before Initialize, which subscribes to the board.
 */
#include "screen/PuzzleUI.h"

#include "platform/di/DiContainer.h"
#include "platform/engine/Application.h"
#include "platform/scene/Clock.h"
#include "platform/scene/Input.h"
#include "platform/scene/Scene.h"
#include "platform/storage/ResourceStore.h"
#include "shell/PopupHelper.h"

namespace Korvane::Orlath::Modules::Puzzle
{
    void PuzzleUI::Construct(PuzzleToken& token, NumbersBoard& board, PopupResult& popupResult)
    {
        _token = &token;
        _board = &board;
        _popupResult = &popupResult;
    }

    void PuzzleUI::Initialize()
    {
        // The callback captures this, so Dispose has to end the subscription before the component
        // goes.
        _noMoves = _board->OnNoMoreMoves.Subscribe([this] { OnBoardNoMoves(); });
    }

    void PuzzleUI::Dispose()
    {
        _noMoves.Dispose();
    }

    void PuzzleUI::OnBoardNoMoves()
    {
        _popupResult->Show();
    }

    void PuzzleUI::Update()
    {
        if (!Root().Resolve<Platform::Input>().GetBackKeyDown())
            return;
        // With a popup open in this container the key does not end the puzzle.
        PopupHelper::DoActionIfNoPopupsInContainer(&Object(), [this] { _token->Finish(PuzzleResult::Kind::Home); });
    }
}
