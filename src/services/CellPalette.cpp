/*
 * Picks a tile's colour by its distance from the first spawn level, going round the configured
 * list or, when that is empty, the built-in one.
 */
#include "services/CellPalette.h"

namespace Korvane::Orlath::Configs
{
    using Platform::Color;

    const std::vector<Color>& CellPalette::Fallback()
    {
        static const std::vector<Color> palette = {
            Platform::Rgb(0x3FA9F5), Platform::Rgb(0x2FBF71), Platform::Rgb(0xF2A900), Platform::Rgb(0xFF7A3D),
            Platform::Rgb(0xF2545B), Platform::Rgb(0xE9559F), Platform::Rgb(0x9B6BFF), Platform::Rgb(0x1FB5AA),
            Platform::Rgb(0x7CB82F), Platform::Rgb(0xD98E04), Platform::Rgb(0x5C7CFA), Platform::Rgb(0xC2185B),
        };
        return palette;
    }

    Color CellPalette::LevelColor(const PuzzleConfig& puzzle, std::int16_t potInitial, std::int16_t id)
    {
        if (id < 0)
        {
            return Color::Magenta();
        }
        const auto& texts = puzzle.CellsColors;
        // Never zero, since an empty list takes the built-in count of 12. With those 12 and a
        // first level of 1, id 14 gives 13 % 12 = 1, the second colour; with a first level of 5,
        // id 2 gives -3, then 9.
        const auto count = static_cast<std::int32_t>(texts.empty() ? Fallback().size() : texts.size());
        // Levels below the first spawn level wrap round instead of giving a negative index.
        const std::int32_t index = ((static_cast<std::int32_t>(id) - potInitial) % count + count) % count;
        if (texts.empty())
        {
            return Fallback()[static_cast<std::size_t>(index)];
        }
        // The configured texts are hex digits without the "#" that the parser is given here.
        const auto parsed = Platform::ParseHtmlColor("#" + texts[static_cast<std::size_t>(index)]);
        return parsed ? *parsed : Color::Magenta();
    }
}
