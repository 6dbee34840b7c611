/*
 * Answers the board's questions about timings, cell positions and level colours from sources
 * handed in once. Construct must run before the timings, GetCellPosition or GetCellColor are read,
 * because each goes through a stored pointer that starts as null and is not checked. The timings
 * pass straight through from the puzzle configuration, while the static CellPosition needs no
 * object at all.
 */
#include "screen/BoardSettings.h"

#include "rules/INumbersConfig.h"
#include "rules/NumbersGame.h"
#include "services/CellPalette.h"
#include "services/GameConfig.h"

namespace Korvane::Orlath::Modules::Puzzle
{
    using Platform::Color;

    void BoardSettings::Construct(Puzzles::Numbers::NumbersGame& game, Configs::GameConfig& config,
                                  Puzzles::Numbers::INumbersConfig& level)
    {
        _game = &game;
        _config = &config;
        _level = &level;
    }

    const Configs::PuzzleConfig& BoardSettings::Puzzle() const
    {
        return _config->Puzzle();
    }

    float BoardSettings::FallSpeed() const
    {
        return Puzzle().IterationTime;
    }

    float BoardSettings::ShuffleSpeed() const
    {
        return Puzzle().ShuffleTime;
    }

    float BoardSettings::UnfreezeTime() const
    {
        return Puzzle().UnfreezeTime;
    }

    float BoardSettings::NormalizeDelay() const
    {
        return Puzzle().NormalizeDelay;
    }

    float BoardSettings::NormalizeAccelerator() const
    {
        return Puzzle().NormalizeAccelerator;
    }

    Platform::Vector3 BoardSettings::CellPosition(float offset, std::int32_t columns, std::int32_t rows, std::int32_t x,
                                                  std::int32_t y)
    {
        // The float division keeps the half for an even size: with 4 columns cx is 1.5, so at
        // pitch 2 columns 0 to 3 sit at -3, -1, 1 and 3. Integer division would move the whole
        // board by half a pitch.
        const float cx = (static_cast<float>(columns) - 1) / 2;
        const float cy = (static_cast<float>(rows) - 1) / 2;
        return {offset * (static_cast<float>(x) - cx), offset * (static_cast<float>(y) - cy), 0};
    }

    Platform::Vector3 BoardSettings::GetCellPosition(std::int32_t x, std::int32_t y) const
    {
        const auto& config = _game->Config();
        return CellPosition(_parts.Offset, config.Columns(), config.Rows(), x, y);
    }

    const std::vector<Color>& BoardSettings::FallbackPalette()
    {
        return Configs::CellPalette::Fallback();
    }

    Color BoardSettings::GetCellColor(std::int16_t id) const
    {
        return Configs::CellPalette::LevelColor(Puzzle(), _level->PotInitial(), id);
    }
}
