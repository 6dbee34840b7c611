/*
 * Looks up, per booster type, the hex colour of its count and the localisation terms of its name.
 * Each public getter pairs one table with Entry, which does the search and throws for a type the
 * table lacks, so a new booster type needs a row in all three tables.
 */
#include "shell/PopupConstants.h"

#include "utilities/EnumExtensions.h"
#include "utilities/Exceptions.h"

#include <map>

namespace Korvane::Orlath::Modules::Puzzle::PopupConstants
{
    namespace
    {
        using Profile::BoosterType;
        using Table = std::map<BoosterType, std::string>;

        const Table& BoosterCountTextColors()
        {
            // Built on the first call, so it is ready even for a caller that runs during static
            // initialisation. The '#' is left out because BoosterPurchaseCountTitlePattern
            // supplies it: Bomb becomes color=#ff6e69 there.
            static const Table table = {{BoosterType::Shuffle, "37b1ff"},
                                        {BoosterType::Switch, "22ce4f"},
                                        {BoosterType::Bomb, "ff6e69"},
                                        {BoosterType::Undo, "cd66da"}};
            return table;
        }

        const Table& BoosterBuyPluralTerms()
        {
            static const Table table = {{BoosterType::Shuffle, "booster.shuffle.plural.other"},
                                        {BoosterType::Switch, "booster.switch.plural.other"},
                                        {BoosterType::Bomb, "booster.bomb.plural.other"},
                                        {BoosterType::Undo, "booster.undo.plural.other"}};
            return table;
        }

        const Table& BoosterRewardPluralTerms()
        {
            static const Table table = {{BoosterType::Shuffle, "booster.shuffle.plural.zero"},
                                        {BoosterType::Switch, "booster.switch.plural.zero"},
                                        {BoosterType::Bomb, "booster.bomb.plural.zero"},
                                        {BoosterType::Undo, "booster.undo.plural.zero"}};
            return table;
        }

        const std::string& Entry(const Table& table, BoosterType type)
        {
            // A plain find keeps the shared table unchanged and lets a missing type be reported by
            // name, where operator[] would insert an empty string.
            auto it = table.find(type);
            if (it == table.end())
                throw Korvane::Utilities::KeyNotFoundException("There's no booster with type= '" +
                                                               Korvane::Utilities::EnumExtensions::ToString(type) +
                                                               "' in the shop");
            // The reference stays valid because the tables are static; the getters hand out
            // copies.
            return it->second;
        }
    }

    std::string GetBoosterCountTextColorByType(Profile::BoosterType type)
    {
        return Entry(BoosterCountTextColors(), type);
    }

    std::string GetBoosterBuyPluralTermByType(Profile::BoosterType type)
    {
        return Entry(BoosterBuyPluralTerms(), type);
    }

    std::string GetBoosterRewardPluralTermByType(Profile::BoosterType type)
    {
        return Entry(BoosterRewardPluralTerms(), type);
    }
}
