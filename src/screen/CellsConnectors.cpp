/*
 * Builds the connectors between neighbouring cells once and then shows or hides them as the board
 * changes. Initialize walks the grid, creates sides and corners through Register, and lets
 * MakeJoints group the finished corners. After that, CreateInterpolator hands the caller an
 * interpolator for a step, UpdateConnectors runs one in a routine of its own, and SnapTo applies a
 * state without animation. All of them work on the same connector list, so Construct and then
 * Initialize must come first.
 */
#include "screen/CellsConnectors.h"

#include "platform/scene/Clock.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Transform.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "rules/NumbersGame.h"
#include "screen/CellConnector.h"
#include "screen/CellsContainer.h"
#include "screen/CornerConnector.h"
#include "screen/SideConnector.h"
#include "utilities/EnumExtensions.h"
#include "utilities/Exceptions.h"
#include "utilities/IndexExtensions.h"

#include <cmath>
#include <map>
#include <string>

namespace Korvane::Orlath::Modules::Puzzle
{
    using Utilities::Coordinate;
    using Utilities::Direction;
    namespace DirectionExtensions = Utilities::DirectionExtensions;
    namespace IndexExtensions = Utilities::IndexExtensions;

    namespace
    {
        std::string Name(Coordinate p)
        {
            return std::to_string(p.x) + ":" + std::to_string(p.y);
        }

        Platform::Vector3 Midpoint(Platform::Vector3 a, Platform::Vector3 b)
        {
            return (a + b) * 0.5f;
        }
    }

    void CellsConnectors::Construct(BoardSettings& settings, Puzzles::Numbers::NumbersGame& game, CellsContainer& cells)
    {
        _settings = &settings;
        _game = &game;
        _cells = &cells;
    }

    void CellsConnectors::Initialize()
    {
        const auto& state = *_game->State();
        const auto& config = _game->Config();
        Platform::Scene& scene = GetScene();
        // Meant to run once: nothing is cleared, so a second pass would register a second set of
        // connectors.
        for (std::int32_t x = 0; x < config.Columns(); ++x)
        {
            for (std::int32_t y = 0; y < config.Rows(); ++y)
            {
                const Coordinate anchor(x, y);
                // Top and right are enough, since the left and bottom pairs are met on those
                // neighbours' own turns; trying all four sides would give a pair two connectors.
                for (const Direction side : {Direction::Top, Direction::Right})
                {
                    const Coordinate neighbor = IndexExtensions::GetNeighbor(anchor, side);
                    if (!state.IsPlayableCell(neighbor))
                    {
                        continue;
                    }
                    Platform::SceneObject& object = scene.Instantiate(Name(anchor) + "; " + Name(neighbor),
                                                                      _parts.SidePrefab, _settings->SidesContainer());
                    Register(*object.GetComponent<SideConnector>(), anchor,
                             Midpoint(_settings->GetCellPosition(anchor), _settings->GetCellPosition(neighbor)), side);
                }
                for (const Direction corner :
                     {Direction::TopLeft, Direction::TopRight, Direction::BottomRight, Direction::BottomLeft})
                {
                    // The two cells are the anchor's neighbours in the directions on either side
                    // of the corner. Both must be playable for the corner to be made.
                    const Coordinate first =
                        IndexExtensions::GetNeighbor(anchor, DirectionExtensions::NextDirection(corner, true));
                    const Coordinate second =
                        IndexExtensions::GetNeighbor(anchor, DirectionExtensions::PrevDirection(corner, true));
                    if (!state.IsPlayableCell(first) || !state.IsPlayableCell(second))
                    {
                        continue;
                    }
                    Platform::SceneObject& object =
                        scene.Instantiate(Name(anchor) + "; " + Utilities::EnumExtensions::ToString(corner),
                                          _parts.CornerPrefab, _settings->CornersContainer());
                    // The midpoint of the two neighbours is the anchor's own corner point, so up
                    // to four anchors around one point register corners at the same position.
                    // MakeJoints relies on this.
                    Register(*object.GetComponent<CornerConnector>(), anchor,
                             Midpoint(_settings->GetCellPosition(first), _settings->GetCellPosition(second)),
                             DirectionExtensions::Reverse(corner, true));
                }
            }
        }
        MakeJoints();
    }

    void CellsConnectors::MakeJoints()
    {
        if (!_parts.JointPrefab)
        {
            return;
        }
        // Corner points by their place on the half-pitch lattice.
        std::map<std::pair<long, long>, std::vector<CornerConnector*>> points;
        for (CellConnector* connector : _connectors)
        {
            if (auto* corner = dynamic_cast<CornerConnector*>(connector))
            {
                // Scaling makes half a cell pitch one unit, and rounding keeps float noise from
                // splitting one point into two keys. With Offset 1.2, the position (1.8, 0.6) is
                // scaled by about 1.667 to the key (3, 1).
                const Platform::Vector3 at = corner->Position() * (2 / _settings->Offset());
                points[{std::lround(at.x), std::lround(at.y)}].push_back(corner);
            }
        }
        for (auto& [point, corners] : points)
        {
            // Points at the board's edge or beside an unplayable cell gather fewer than four
            // corners and get no filler.
            if (corners.size() != 4)
            {
                continue;
            }
            Platform::SceneObject& object =
                GetScene().Instantiate("Joint " + std::to_string(point.first) + ":" + std::to_string(point.second),
                                       _parts.JointPrefab, _settings->CornersContainer());
            Platform::Transform::Of(object).SetLocalPosition(corners.front()->Position());
            object.SetActive(false);
            auto joint = std::make_unique<CornerJoint>(object.GetComponent<Platform::SpriteRenderer>());
            for (CornerConnector* corner : corners)
            {
                joint->Add(corner);
                // The corners get a plain pointer while _joints owns the joint; moving the
                // unique_ptr into the vector leaves the joint's address unchanged.
                corner->SetJoint(joint.get());
            }
            _joints.push_back(std::move(joint));
        }
    }

    void CellsConnectors::Register(CellConnector& connector, Coordinate anchor, Platform::Vector3 position,
                                   Direction direction)
    {
        // The connector gets its anchor and direction before it is asked for its affected cells.
        // It is then listed under each of them, so several coordinates can lead to one connector.
        connector.Initialize(anchor, position, direction);
        connector.Disable();
        _connectors.push_back(&connector);
        for (const Coordinate cell : connector.GetAffectedCells())
        {
            _map[cell].Add(&connector);
        }
    }

    const CellsConnectors::ConnectorSet* CellsConnectors::Find(Coordinate coord) const
    {
        const auto found = _map.find(coord);
        return found != _map.end() ? &found->second : nullptr;
    }

    const CellsConnectors::ConnectorSet& CellsConnectors::operator[](Coordinate coord) const
    {
        const ConnectorSet* found = Find(coord);
        if (found == nullptr)
        {
            throw Utilities::KeyNotFoundException("The given key '(" + std::to_string(coord.x) + ", " +
                                                  std::to_string(coord.y) + ")' was not present in the dictionary.");
        }
        return *found;
    }

    ConnectorsInterpolator CellsConnectors::CreateInterpolator(const Puzzles::Numbers::NumbersStep& step) const
    {
        const BoardSettings& settings = *_settings;
        const auto& initial = *step.Initial();
        return ConnectorsInterpolator(_connectors, settings, *_cells, *step.Final(),
                                      [&](const CellConnector& c) { return c.GetInitialPosition(settings, initial); });
    }

    void CellsConnectors::UpdateConnectors()
    {
        const BoardSettings& settings = *_settings;
        ConnectorsInterpolator interpolator(
            _connectors, settings, *_cells, *_game->State(),
            [&](const CellConnector& c) { return settings.GetCellPosition(c.Anchor()); });
        if (!interpolator.MakeSense())
        {
            return;
        }
        // FallSpeed serves as a length of time here: Run counts elapsed time up to it, so a larger
        // value means a slower change.
        const float duration = settings.FallSpeed();
        if (duration <= 0 || !Object().ActiveInHierarchy())
        {
            interpolator.Finish();
            return;
        }
        // The interpolator is moved into the routine, which goes on after this call returns.
        StartRoutine(Run(std::move(interpolator), duration));
    }

    Platform::Routine CellsConnectors::Run(ConnectorsInterpolator interpolator, float duration)
    {
        float elapsed = 0;
        // The progress passed on stays below 1, and Finish sets the end state. With a duration of
        // 0.2 and frames of 0.08 it is 0, 0.4 and 0.8; the next sum, 0.24, ends the loop.
        while (elapsed < duration)
        {
            interpolator.Evaluate(elapsed / duration);
            co_await Platform::WaitForNextFrame{};
            const Platform::Clock* clock = Platform::Clock::Current();
            // Without a clock the whole duration is added, so the loop ends after one frame
            // instead of running on.
            elapsed += clock != nullptr ? static_cast<float>(clock->DeltaTime()) : duration;
        }
        interpolator.Finish();
    }

    void CellsConnectors::SnapTo(const Puzzles::Numbers::NumbersState& state)
    {
        // Running changes are stopped first, or their next frame would overwrite the state set
        // below.
        StopAllRoutines();
        const std::uint64_t owner = ConnectorsInterpolator::NewOwner();
        for (CellConnector* connector : _connectors)
        {
            const bool show = connector->ShouldBeShown(*_cells, state);
            if (show)
            {
                connector->Enable(_settings->GetCellColor(state[connector->Anchor()].Id));
                connector->ShowFrom(_settings->GetCellPosition(connector->Anchor()), 1);
            }
            else
            {
                connector->Disable();
            }
            // The same new owner id is claimed on each connector, shown or hidden. Stopping the
            // routines above does not reach an interpolator that CreateInterpolator handed to a
            // caller.
            connector->Claim(owner, show);
        }
    }
}
