#pragma once

#include "platform/di/DiContainer.h"
#include "platform/di/Interfaces.h"
#include "platform/reactive/Subscription.h"
#include "rules/NumbersUtils.h"
#include "screen/TutorialStep.h"
#include "utilities/Coordinate.h"

#include <functional>
#include <vector>

namespace Korvane::Puzzles::Numbers
{
    class INumbersConfig;
}

namespace Korvane::Orlath::Configs
{
    struct TutorialConfig;
}

namespace Korvane::Orlath::Modules::Puzzle
{
    class CellObject;
    class CellsConnectors;
    class CellsContainer;
    class NumbersBoard;
    class NumbersController;
}

namespace Korvane::Orlath::Tutorial
{
    class TutorialRandom;

    // A lesson on the live board: its cells are lifted to the "Tutorial" render layer over the
    // overlay, the offered ones take the tap, every other view stops reacting and the
    // controller's input is held; a passing tap is replayed as a normal move after the fade-out.
    class PuzzleTutorialBase : public TutorialStep, public Platform::IInitializable, public Platform::IDisposable
    {
    public:
        static constexpr const char* TutorialLayer = "Tutorial";
        static constexpr const char* DefaultLayer = "Game";

        struct ShowParams
        {
            bool NeedShow = false;
            std::function<bool(Utilities::Coordinate)> Highlighted;
            std::function<bool(Utilities::Coordinate)> Clickable;
        };

        void InjectDependencies(Platform::DiContainer& container);
        void Construct(Modules::Puzzle::NumbersBoard& board, Modules::Puzzle::NumbersController& controller,
                       const Puzzles::Numbers::INumbersConfig& config, Modules::Puzzle::CellsContainer& cells,
                       Modules::Puzzle::CellsConnectors& connectors, TutorialRandom& random);

        // Looks up the layers and follows the board's finished queues.
        void Initialize() override;
        void Dispose() override;

        // The "Game" and "Tutorial" render layers, named once for the process.
        static void EnsureLayers();

        // What the last readiness test found.
        const ShowParams& Params() const { return _params; }

    protected:
        Platform::Task<> Show() override;
        Platform::Task<> Hide() override;
        bool NeedShow() override;
        virtual ShowParams NeedShowInternal() = 0;

        const Configs::TutorialConfig& TutorialConfig() const;

        // The groups of the board in grid order, each examined once; those whose magnet shape
        // is found (or not) go to candidates.
        void CollectGroups(bool magnet, Puzzles::Numbers::CoordinateSet& checked,
                           std::vector<Puzzles::Numbers::CoordinateSet>& candidates) const;
        // One of count candidates (count above 0), picked at random.
        std::size_t PickIndex(std::size_t count) const;
        // A lesson over one of the groups, picked at random; not needed without any.
        ShowParams PickGroup(const std::vector<Puzzles::Numbers::CoordinateSet>& candidates);
        // Highlighted and clickable are the same cells.
        static ShowParams Offer(const Puzzles::Numbers::CoordinateSet& cells);

        Modules::Puzzle::NumbersBoard* Board = nullptr;
        Modules::Puzzle::NumbersController* Controller = nullptr;
        const Puzzles::Numbers::INumbersConfig* Config = nullptr;
        Modules::Puzzle::CellsContainer* Cells = nullptr;
        Modules::Puzzle::CellsConnectors* Connectors = nullptr;
        TutorialRandom* Random = nullptr;

    private:
        // Lifts the lesson's views, hands out the clicks and holds input.
        void Lift();
        // Undoes Lift for every view, whatever part of it was done.
        void PutBack();
        void MoveToLayer(Utilities::Coordinate coord, Modules::Puzzle::CellObject& view, int layer);
        void OnClick(Modules::Puzzle::CellObject& view);

        int _tutorialLayer = -1;
        int _defaultLayer = -1;
        ShowParams _params;
        double _showTime = 0;
        Modules::Puzzle::CellObject* _cell = nullptr;
        Utilities::Coordinate _cellCoord;
        Platform::Subscription _visualizationFinished;
        std::vector<Platform::Subscription> _clicks;
    };
}
