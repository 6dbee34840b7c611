#pragma once

#include "platform/async/Task.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/di/DiContainer.h"
#include "platform/di/Interfaces.h"
#include "platform/scene/Component.h"
#include "platform/reactive/Subscription.h"
#include "screen/BoardServices.h"
#include "screen/InputData.h"
#include "shell/INumbersController.h"
#include "services/BoosterType.h"
#include "services/PuzzleConfig.h"
#include "services/UserProfile.h"
#include "utilities/Coordinate.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>

namespace Korvane::Puzzles::Numbers
{
    class INumbersConfig;
    class NumbersGame;
}

namespace Korvane::Orlath::Modules::Puzzle
{
    class CellObject;
    class CellsConnectors;
    class CellsContainer;
    class NumbersBoard;

    // Who holds the input back. Each holder sets and clears only its own reason.
    enum class BlockReason : std::int32_t
    {
        // A tutorial lesson is on screen.
        Tutorial = 0,
        // The in-game ad trigger asks for its campaign.
        InGameAd = 1,
    };

    // Turns taps on cell views into moves of the rules engine and runs the boosters, some of
    // which first ask for one or two cell picks. Actions are refused while the board plays a
    // queue or some holder blocks input.
    class NumbersController : public Platform::Component,
                              public Platform::IInitializable,
                              public Platform::IDisposable,
                              public INumbersController
    {
    public:
        static constexpr const char* BusyMessage = "Can't shuffle grid because there is visualization in progress";

        void InjectDependencies(Platform::DiContainer& container);
        void Construct(Profile::UserProfile& user, Puzzles::Numbers::INumbersConfig& numbersConfig,
                       Configs::PuzzleConfig& puzzleConfig, IBoardAudio* audio, IBoardAnalytics* analytics,
                       IBoardHaptics* vibrationService);
        void Construct(NumbersBoard& board, Puzzles::Numbers::NumbersGame& game, CellsContainer& cells,
                       CellsConnectors& connectors);

        void Initialize() override;
        void Dispose() override;

        // Not blocked, and the board is not playing a queue.
        bool CanPerformActions() const;
        // Undo needs an undo record; the others are always there.
        bool IsBoosterEnabled(Profile::BoosterType boosterType) const;
        // Completes when the booster was used (and spent), cancelled or refused (nothing spent).
        Platform::Task<> UseBooster(Profile::BoosterType boosterType);

        // Ends a pending request and starts one for `count` distinct cells.
        Platform::Task<InputData> RequestCells(int count, InputData::Callback added = {},
                                               InputData::Callback removed = {});
        // Cancels the pending request; false when there is none.
        bool TryCancelCurrentOperation();
        bool HasPendingRequest() const { return _operation.has_value(); }

        // Each throws InvalidOperationException with BusyMessage while actions are refused.
        void ShuffleGrid(bool revive) override;
        // False, changing nothing, when there is nothing to undo.
        bool UndoGrid();
        void SwapCells(Utilities::Coordinate cell1, Utilities::Coordinate cell2);
        void ExplodeCell(Utilities::Coordinate cell);
        void UnfreezeGrid() override;

        // True while any holder blocks input.
        bool Blocked() const { return !_blocked.empty(); }
        void SetBlocked(BlockReason reason, bool blocked);
        bool IsBlockedBy(BlockReason reason) const { return _blocked.contains(reason); }

    protected:
        void OnDestroy() override;

    private:
        void OnCellCreated(CellObject& cell);
        void OnCellRemoved(CellObject& cell);
        void OnCellClicked(CellObject& cell);
        void Visualize(Puzzles::Numbers::NumbersSteps steps);
        void EnsureCanAct() const;
        Platform::Task<> MagnetTargetPick(Utilities::Coordinate magnet);
        Platform::Task<> RunBooster(Profile::BoosterType boosterType);

        Profile::UserProfile* _user = nullptr;
        Puzzles::Numbers::INumbersConfig* _numbersConfig = nullptr;
        Configs::PuzzleConfig* _puzzleConfig = nullptr;
        IBoardAudio* _audio = nullptr;
        IBoardAnalytics* _analytics = nullptr;
        IBoardHaptics* _vibrationService = nullptr;
        NumbersBoard* _board = nullptr;
        Puzzles::Numbers::NumbersGame* _game = nullptr;
        CellsContainer* _cells = nullptr;
        CellsConnectors* _connectors = nullptr;

        std::optional<Platform::TaskCompletionSource<InputData>> _operation;
        InputData _data;
        std::set<BlockReason> _blocked;

        Platform::Subscription _created;
        Platform::Subscription _removed;
        std::unordered_map<const CellObject*, Platform::Subscription> _clicks;
    };
}
