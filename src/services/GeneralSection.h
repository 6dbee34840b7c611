#pragma once

#include "services/BoosterType.h"
#include "services/ProfileSection.h"
#include "services/QuorvexStatus.h"
#include "utilities/OrderedMap.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Korvane::Orlath::Profile::Sections
{
    class GeneralSection final : public ProfileSection
    {
    public:
        static constexpr const char* Name = "GeneralSection";

        std::uint64_t BestScore = 0;
        Korvane::Utilities::OrderedMap<BoosterType, std::int32_t> Boosters;
        bool NoAds = false;
        // Puzzles started.
        std::int32_t CurrentLevel = 0;
        ::Quorvex::InAppStatus InAppStatus = ::Quorvex::InAppStatus::NeverPurchased;
        // UTC, in ticks of 100 ns since 0001-01-01.
        std::int64_t LastPurchase = 0;
        // The store transactions granted last, oldest first, so that one delivered again is not
        // granted twice; the store stops delivering a transaction once it is confirmed, so
        // only the newest few are kept.
        std::vector<std::string> GrantedTransactions;
        static constexpr std::size_t MaxGrantedTransactions = 100;
        void RecordGranted(const std::string& transactionId);
        // The last tick of 9999-12-31: a time read back lies between 0 and this.
        static constexpr std::int64_t MaxTicks = 3155378975999999999;

        // The configured starting count of every booster.
        void LoadFromConfig(const Configs::ProfileConfig& config) override;
        // A booster without an entry gets its starting count; entries stay as they are.
        void SectionLoaded(const Configs::ProfileConfig& config) override;

        SectionJson Write() const override;
        // Booster names the game does not know are ignored.
        void Read(SectionReader& reader) override;
    };
}
