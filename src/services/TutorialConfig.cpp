/*
 * Lists how each tutorial setting is read from JSON: the timer directly, the ignored ids through a
 * function.
 */
#include "services/TutorialConfig.h"

namespace Korvane::Orlath::Configs
{
    const std::vector<ConfigField<TutorialConfig>>& TutorialConfig::Fields()
    {
        using C = TutorialConfig;
        static const std::vector<ConfigField<C>> fields = {
            {"InputBlockTimer", &C::InputBlockTimer},
            {"Ignores",
             [](C& c, const nlohmann::json& v, ConfigReader& r) {
                 // Adds to the set item by item, without clearing it first.
                 r.ReadArray(v, [&](const nlohmann::json& item) { c.Ignores.Add(r.Enum<Tutorial::TutorialID>(item)); });
             }},
        };
        return fields;
    }
}
