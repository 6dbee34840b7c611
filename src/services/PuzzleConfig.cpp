/*
 * Lists the config keys of the puzzle board with their members and allowed ranges, and reads the
 * colour list with a function of its own. The table is built on the first call of Fields() and
 * shared after that.
 */
#include "services/PuzzleConfig.h"

namespace Korvane::Orlath::Configs
{
    namespace
    {
        bool IsColour(const std::string& text)
        {
            // "FF8800" and "ff8800cc" pass; "#FF8800" fails on its length of 7.
            if (text.size() != 6 && text.size() != 8)
                return false;
            for (char c : text)
                if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
                    return false;
            return true;
        }
    }

    const std::vector<ConfigField<PuzzleConfig>>& PuzzleConfig::Fields()
    {
        using C = PuzzleConfig;
        using Utils::ValueRangeAttribute;
        static const std::vector<ConfigField<C>> fields = {
            {"NormalizeDelay", &C::NormalizeDelay, ValueRangeAttribute(0, 1)},
            {"NormalizeAccelerator", &C::NormalizeAccelerator, ValueRangeAttribute(0, 1)},
            {"IterationTime", &C::IterationTime, ValueRangeAttribute(0, 1)},
            {"UnfreezeTime", &C::UnfreezeTime, ValueRangeAttribute(0, 1)},
            {"ShuffleTime", &C::ShuffleTime, ValueRangeAttribute(0, 1)},
            {"SmallTilesGroupMaxValue", &C::SmallTilesGroupMaxValue, ValueRangeAttribute(3, 10)},
            {"MiddleTilesGroupMaxValue", &C::MiddleTilesGroupMaxValue, ValueRangeAttribute(5, 15)},
            {"CellsColors",
             [](C& c, const nlohmann::json& v, ConfigReader& r) {
                 r.ReadArray(v, [&](const nlohmann::json& item) {
                     std::string colour = r.Text(item);
                     if (!IsColour(colour))
                         r.Fail(ConfigReader::Describe(item) + " is no colour (RRGGBB or RRGGBBAA in hexadecimal)");
                     // Appends in file order, which matters because the colours are used in turn;
                     // colours already in the list would stay in front.
                     c.CellsColors.push_back(std::move(colour));
                 });
             }},
        };
        return fields;
    }
}
