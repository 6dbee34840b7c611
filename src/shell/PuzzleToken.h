#pragma once

#include "shell/ModuleToken.h"
#include "shell/PuzzleResult.h"

namespace Korvane::Orlath::Modules::Puzzle
{
    // Finished by the pause and result popups and by the puzzle screen's back key.
    class PuzzleToken : public ModuleToken<PuzzleResult>
    {
    public:
        void Finish(PuzzleResult::Kind kind) { ModuleToken<PuzzleResult>::Finish(PuzzleResult(kind)); }
    };
}
