#include "screen/BoardSettings.h"

#include "rules/INumbersConfig.h"
#include "rules/NumbersGame.h"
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
        static const std::vector<Color> palette = {
            Platform::Rgb(0x3FA9F5), Platform::Rgb(0x2FBF71), Platform::Rgb(0xF2A900), Platform::Rgb(0xFF7A3D),
            Platform::Rgb(0xF2545B), Platform::Rgb(0xE9559F), Platform::Rgb(0x9B6BFF), Platform::Rgb(0x1FB5AA),
            Platform::Rgb(0x7CB82F), Platform::Rgb(0xD98E04), Platform::Rgb(0x5C7CFA), Platform::Rgb(0xC2185B),
        };
        return palette;
    }

    Color BoardSettings::GetCellColor(std::int16_t id) const
    {
        if (id < 0)
        {
            return Color::Magenta();
        }
        const auto& texts = Puzzle().CellsColors;
        const auto count = static_cast<std::int32_t>(texts.empty() ? FallbackPalette().size() : texts.size());
        // Levels below the first spawn level wrap round instead of giving a negative index.
        const std::int32_t index = ((static_cast<std::int32_t>(id) - _level->PotInitial()) % count + count) % count;
        if (texts.empty())
        {
            return FallbackPalette()[static_cast<std::size_t>(index)];
        }
        const auto parsed = Platform::ParseHtmlColor("#" + texts[static_cast<std::size_t>(index)]);
        return parsed ? *parsed : Color::Magenta();
    }
}
