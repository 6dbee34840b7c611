/*
 * Runs one tutorial step over the live puzzle board. A finished board visualization triggers an
 * update, and NeedShow stores the answer of the derived lesson's NeedShowInternal in _params. Show
 * passes those two cell tests to Lift, which changes layers, colliders, click subscriptions and
 * the controller's block. A tap accepted by OnClick is remembered in _cell and passes the step;
 * Hide then runs the base hide, undoes the lift and replays the tap. Dependencies must be injected
 * before Initialize, which subscribes to the board.
 */
#include "screen/PuzzleTutorialBase.h"

#include "platform/scene/Input.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/render/SortingLayer.h"
#include "rules/INumbersConfig.h"
#include "screen/CellConnector.h"
#include "screen/CellObject.h"
#include "screen/CellsConnectors.h"
#include "screen/CellsContainer.h"
#include "screen/NumbersBoard.h"
#include "screen/NumbersController.h"
#include "screen/TutorialRandom.h"
#include "services/GameConfig.h"
#include "shell/SceneObjectExtensions.h"

#include <memory>

namespace Korvane::Orlath::Tutorial
{
    using Modules::Puzzle::BlockReason;
    using Modules::Puzzle::CellObject;
    using Puzzles::Numbers::CoordinateSet;
    using Utilities::Coordinate;

    void PuzzleTutorialBase::InjectDependencies(Platform::DiContainer& container)
    {
        // The base step receives its own dependencies first, then this class; both calls are
        // needed because each Construct fills only its own part.
        container.Call(*this, &TutorialStep::Construct);
        container.Call(*this, &PuzzleTutorialBase::Construct);
    }

    void PuzzleTutorialBase::Construct(Modules::Puzzle::NumbersBoard& board,
                                       Modules::Puzzle::NumbersController& controller,
                                       const Puzzles::Numbers::INumbersConfig& config,
                                       Modules::Puzzle::CellsContainer& cells,
                                       Modules::Puzzle::CellsConnectors& connectors, TutorialRandom& random)
    {
        // Only addresses are kept, so the injected objects must outlive the step.
        Board = &board;
        Controller = &controller;
        Config = &config;
        Cells = &cells;
        Connectors = &connectors;
        Random = &random;
    }

    void PuzzleTutorialBase::EnsureLayers()
    {
        // A negative index means the name is not registered yet. A name that already has a layer
        // keeps it, so calling this again from another lesson changes nothing.
        if (Platform::LayerMask::NameToLayer(DefaultLayer) < 0)
            Platform::LayerMask::SetLayerName(8, DefaultLayer);
        if (Platform::LayerMask::NameToLayer(TutorialLayer) < 0)
            Platform::LayerMask::SetLayerName(9, TutorialLayer);
    }

    void PuzzleTutorialBase::Initialize()
    {
        // The names must exist before the lookups below, or the fields could keep a negative
        // index.
        EnsureLayers();
        _tutorialLayer = Platform::LayerMask::NameToLayer(TutorialLayer);
        _defaultLayer = Platform::LayerMask::NameToLayer(DefaultLayer);
        // The callback captures this, so the subscription has to be dropped through Dispose before
        // the step goes away.
        _visualizationFinished = Board->OnVisualizationFinished.Subscribe(
            [this](const Puzzles::Numbers::NumbersSteps& steps) { TriggerUpdate(steps); });
    }

    void PuzzleTutorialBase::Dispose()
    {
        _visualizationFinished.Dispose();
    }

    const Configs::TutorialConfig& PuzzleTutorialBase::TutorialConfig() const
    {
        return _config->Tutorial();
    }

    bool PuzzleTutorialBase::NeedShow()
    {
        // On this early exit _params keeps the previous answer; the derived lesson is asked only
        // about a board that is present and at rest.
        if (Board == nullptr || Board->Visualizing() || Board->State() == nullptr)
            return false;
        // The whole answer is stored, not just the flag, because Lift later calls its two cell
        // tests.
        _params = NeedShowInternal();
        return _params.NeedShow;
    }

    void PuzzleTutorialBase::CollectGroups(bool magnet, CoordinateSet& checked,
                                           std::vector<CoordinateSet>& candidates) const
    {
        // Both buffers belong to the caller and are emptied first, so nothing from an earlier
        // board survives.
        checked.Clear();
        candidates.clear();
        const auto& state = *Board->State();
        for (const Coordinate p : state.GetPlayableCoords())
        {
            // A group is recorded with all its cells when its first one is reached. For a group of
            // three, the other two are skipped here and it becomes a single candidate.
            if (checked.Contains(p))
                continue;
            std::optional<CoordinateSet> group = Puzzles::Numbers::NumbersUtils::GetCellsGroup(state, p);
            if (!group)
            {
                checked.Add(p);
                continue;
            }
            checked.AddRange(*group);
            // The flag selects by presence of a schema: true keeps groups that have one, false
            // keeps groups that have none.
            if (Puzzles::Numbers::NumbersUtils::GetMagnetSchema(*Config, *group).has_value() == magnet)
                candidates.push_back(std::move(*group));
        }
    }

    PuzzleTutorialBase::ShowParams PuzzleTutorialBase::PickGroup(const std::vector<CoordinateSet>& candidates)
    {
        // PickIndex needs a count above zero, so an empty list returns default parameters, whose
        // NeedShow is false.
        if (candidates.empty())
            return {};
        return Offer(candidates[PickIndex(candidates.size())]);
    }

    std::size_t PuzzleTutorialBase::PickIndex(std::size_t count) const
    {
        return static_cast<std::size_t>(Random->Next(static_cast<std::int32_t>(count)));
    }

    PuzzleTutorialBase::ShowParams PuzzleTutorialBase::Offer(const CoordinateSet& cells)
    {
        // The tests need their own copy of the cells, since the candidate list can be cleared by
        // the next search while _params still holds them. Both tests share this one set.
        auto shared = std::make_shared<const CoordinateSet>(cells);
        auto contains = [shared](Coordinate p) { return shared->Contains(p); };
        return {true, contains, contains};
    }

    // Connectors change layer together with their cell, so the links are drawn on the same side of
    // the overlay as the view.
    void PuzzleTutorialBase::MoveToLayer(Coordinate coord, CellObject& view, int layer)
    {
        Utilities::SceneObjectExtensions::SetLayer(view.Object(), layer, true);
        // A cell walled in by voids has no connector at all.
        if (const auto* connectors = Connectors->Find(coord))
            for (Modules::Puzzle::CellConnector* connector : *connectors)
                Utilities::SceneObjectExtensions::SetLayer(connector->Object(), layer, true);
    }

    void PuzzleTutorialBase::Lift()
    {
        // Starts the period in which OnClick ignores taps.
        _showTime = Now();
        _cell = nullptr;
        for (const Coordinate p : Board->State()->GetPlayableCoords())
        {
            CellObject* view = Cells->Find(p);
            if (view == nullptr)
                continue;
            // An empty std::function throws when called, so a lesson may leave either test unset
            // and simply gets no such cells.
            if (_params.Highlighted && _params.Highlighted(p))
                MoveToLayer(p, *view, _tutorialLayer);
            const bool clickable = _params.Clickable && _params.Clickable(p);
            // Switching off the other colliders is what keeps the cells outside the lesson from
            // reacting.
            if (view->Collider() != nullptr)
                view->Collider()->SetEnabled(clickable);
            // The handles are collected so that PutBack can drop them all at once.
            if (clickable)
                _clicks.push_back(view->OnClickObject.Subscribe([this](CellObject* clicked) { OnClick(*clicked); }));
        }
        // The block uses the lesson's own reason, the same one PutBack clears.
        Controller->SetBlocked(BlockReason::Tutorial, true);
    }

    void PuzzleTutorialBase::PutBack()
    {
        _clicks.clear();
        Controller->SetBlocked(BlockReason::Tutorial, false);
        for (const Coordinate p : Board->State()->GetPlayableCoords())
        {
            CellObject* view = Cells->Find(p);
            if (view == nullptr)
                continue;
            // A highlight test that failed half way leaves the view where it was.
            if (view->Object().Layer() == _tutorialLayer)
                MoveToLayer(p, *view, _defaultLayer);
            // Lift keeps no record of earlier collider states, so each view found here is simply
            // enabled again.
            if (view->Collider() != nullptr)
                view->Collider()->SetEnabled(true);
        }
    }

    Platform::Task<> PuzzleTutorialBase::Show()
    {
        try
        {
            Lift();
        }
        catch (...)
        {
            // A showing that fails leaves the board as it was, with input free.
            PutBack();
            throw;
        }
        co_await TutorialStep::Show();
    }

    Platform::Task<> PuzzleTutorialBase::Hide()
    {
        co_await TutorialStep::Hide();
        // Must come before the replay below, which would otherwise meet the controller's tutorial
        // block.
        PutBack();
        CellObject* cell = _cell;
        // Cleared before the click, so whatever the click sets off cannot find the same tap again.
        _cell = nullptr;
        // The tap that passed the lesson, now as a normal move, on the view if it is still there.
        if (cell != nullptr && Cells->Find(_cellCoord) == cell)
            cell->OnPointerClick(Platform::PointerEventData{});
    }

    void PuzzleTutorialBase::OnClick(CellObject& view)
    {
        // Guards against a tap meant for the board just before the lesson appeared. With a timer
        // of 0.5 and a show time of 10, a tap at 10.5 is still ignored and one at 10.6 counts.
        if (Now() <= _showTime + static_cast<double>(TutorialConfig().InputBlockTimer))
            return;
        // Both values are stored before Pass, because Hide reads them to replay the tap.
        _cell = &view;
        _cellCoord = (*Cells)[view];
        Pass();
    }
}
