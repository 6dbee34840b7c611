#pragma once

#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/math/Vector3.h"
#include "services/GameConfig.h"
#include "utilities/Coordinate.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Korvane::Puzzles::Numbers
{
    class INumbersConfig;
    class NumbersGame;
}

namespace Korvane::Orlath::Modules::Puzzle
{
    // Builds the object tree of a view on a new object (a template made by code).
    using ViewTemplate = std::function<void(Platform::SceneObject&)>;

    // Where a cell sits on the board, its level colour, and how long the board's animations
    // last. The timings are read from the live configuration at every read.
    class BoardSettings : public Platform::Component
    {
    public:
        // Sorting layers of the board, back to front around "Default": the plate, the cells that
        // slide into a neighbour (under every other cell), and cells lifted over the rest.
        static constexpr const char* PlateLayer = "PuzzleBack";
        static constexpr const char* SlideLayer = "PuzzleUnder";
        static constexpr const char* TopLayer = "PuzzleTop";

        struct Parts
        {
            ViewTemplate CellPrefab;
            // Cell pitch in board units.
            float Offset = 1;
            Platform::SceneObject* CellContainer = nullptr;
            Platform::SceneObject* SidesContainer = nullptr;
            Platform::SceneObject* CornersContainer = nullptr;
        };

        void SetParts(Parts parts) { _parts = std::move(parts); }
        void Construct(Puzzles::Numbers::NumbersGame& game, Configs::GameConfig& config,
                       Puzzles::Numbers::INumbersConfig& level);

        float Offset() const { return _parts.Offset; }
        const ViewTemplate& CellPrefab() const { return _parts.CellPrefab; }
        Platform::SceneObject* CellContainer() const { return _parts.CellContainer; }
        Platform::SceneObject* SidesContainer() const { return _parts.SidesContainer; }
        Platform::SceneObject* CornersContainer() const { return _parts.CornersContainer; }

        // Seconds of one timed board step and of an ice-frame change.
        float FallSpeed() const;
        // Seconds per board unit of a shuffled or switched cell's travel.
        float ShuffleSpeed() const;
        // Seconds of the board-wide thaw.
        float UnfreezeTime() const;
        // Seconds between the cells of a level normalisation, and the factor after each.
        float NormalizeDelay() const;
        float NormalizeAccelerator() const;

        // The cell's local position under the containers: the board's centre is the origin,
        // rows grow upward from row 0 at the bottom.
        Platform::Vector3 GetCellPosition(std::int32_t x, std::int32_t y) const;
        Platform::Vector3 GetCellPosition(Utilities::Coordinate coord) const
        {
            return GetCellPosition(coord.x, coord.y);
        }
        // The colour of a level: the configured list in turn from the first spawn level on
        // (a built-in list when none is configured); magenta for a negative id or a colour
        // text that does not parse.
        Platform::Color GetCellColor(std::int16_t id) const;

        // The colours used when the configuration lists none.
        static const std::vector<Platform::Color>& FallbackPalette();

        // The position formula on its own: pitch x (x - (Columns - 1) / 2, y - (Rows - 1) / 2).
        static Platform::Vector3 CellPosition(float offset, std::int32_t columns, std::int32_t rows, std::int32_t x,
                                              std::int32_t y);

    private:
        const Configs::PuzzleConfig& Puzzle() const;

        Parts _parts;
        Puzzles::Numbers::NumbersGame* _game = nullptr;
        Configs::GameConfig* _config = nullptr;
        Puzzles::Numbers::INumbersConfig* _level = nullptr;
    };
}
