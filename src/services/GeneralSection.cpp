#include "services/GeneralSection.h"

namespace Korvane::Orlath::Profile::Sections
{
    namespace
    {
        std::int32_t Starting(const Configs::ProfileConfig& config, BoosterType type)
        {
            switch (type)
            {
            case BoosterType::Shuffle:
                return config.DefaultShufflesCount;
            case BoosterType::Switch:
                return config.DefaultSwitchesCount;
            case BoosterType::Bomb:
                return config.DefaultBombsCount;
            case BoosterType::Undo:
                return config.DefaultUndoCount;
            }
            return 0;
        }

        constexpr BoosterType AllBoosters[] = {BoosterType::Shuffle, BoosterType::Switch, BoosterType::Bomb,
                                               BoosterType::Undo};
    }

    void GeneralSection::LoadFromConfig(const Configs::ProfileConfig& config)
    {
        for (BoosterType type : AllBoosters)
            Boosters.Set(type, Starting(config, type));
    }

    void GeneralSection::SectionLoaded(const Configs::ProfileConfig& config)
    {
        for (BoosterType type : AllBoosters)
            Boosters.TryAdd(type, Starting(config, type));
    }

    SectionJson GeneralSection::Write() const
    {
        SectionJson boosters = SectionJson::object();
        for (const auto& [type, count] : Boosters)
            boosters[Korvane::Utilities::EnumExtensions::ToString(type)] = count;
        SectionJson object = SectionJson::object();
        object["BestScore"] = BestScore;
        object["Boosters"] = std::move(boosters);
        object["NoAds"] = NoAds;
        object["CurrentLevel"] = CurrentLevel;
        object["InAppStatus"] = static_cast<std::int32_t>(InAppStatus);
        object["LastPurchase"] = LastPurchase;
        if (!GrantedTransactions.empty())
            object["GrantedTransactions"] = GrantedTransactions;
        return object;
    }

    void GeneralSection::Read(SectionReader& reader)
    {
        reader.Integer("BestScore", BestScore);
        if (const SectionJson* boosters = reader.Find("Boosters"); boosters && !boosters->is_null())
        {
            if (!boosters->is_object())
                reader.Problem("Boosters", "not an object");
            else
                for (auto it = boosters->begin(); it != boosters->end(); ++it)
                {
                    const auto type = Korvane::Utilities::EnumExtensions::Parse<BoosterType>(it.key());
                    if (!type)
                        continue;
                    const auto count = Korvane::Utilities::JsonRead::ToInteger<std::int32_t>(it.value());
                    if (count && *count >= 0)
                        Boosters.Set(*type, *count);
                    else
                        reader.Problem("Boosters." + it.key(), count ? "a count below 0" : "not a 32-bit integer");
                }
        }
        reader.Bool("NoAds", NoAds);
        std::int32_t level = CurrentLevel;
        reader.Integer("CurrentLevel", level);
        if (level >= 0)
            CurrentLevel = level;
        else
            reader.Problem("CurrentLevel", "a level below 0");
        auto status = InAppStatus;
        reader.Enum("InAppStatus", status);
        if (status == ::Quorvex::InAppStatus::NeverPurchased || status == ::Quorvex::InAppStatus::Purchased)
            InAppStatus = status;
        else
            reader.Problem("InAppStatus", "not a purchase status");
        if (const SectionJson* ticks = reader.Find("LastPurchase"))
        {
            const auto value = Korvane::Utilities::JsonRead::ToInteger<std::int64_t>(*ticks);
            if (value && *value >= 0 && *value <= MaxTicks)
                LastPurchase = *value;
            else
                reader.Problem("LastPurchase", "not a time between 0001-01-01 and 9999-12-31");
        }
        if (const SectionJson* granted = reader.Find("GrantedTransactions"); granted && !granted->is_null())
        {
            if (!granted->is_array())
                reader.Problem("GrantedTransactions", "not a list");
            else
                for (const auto& id : *granted)
                    if (id.is_string())
                        RecordGranted(id.get<std::string>());
                    else
                        reader.Problem("GrantedTransactions", "holds something that is not a text");
        }
    }

    void GeneralSection::RecordGranted(const std::string& transactionId)
    {
        GrantedTransactions.push_back(transactionId);
        if (GrantedTransactions.size() > MaxGrantedTransactions)
            GrantedTransactions.erase(GrantedTransactions.begin(),
                                      GrantedTransactions.end() - static_cast<std::ptrdiff_t>(MaxGrantedTransactions));
    }
}
