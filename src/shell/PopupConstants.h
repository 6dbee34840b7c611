#pragma once

#include "services/BoosterType.h"

#include <string>

namespace Korvane::Orlath::Modules::Puzzle::PopupConstants
{
    // Localisation terms of the popups.
    inline constexpr const char* BtnPurchaseTerm = "booster.purchase.screen.button.get";
    inline constexpr const char* BtnGetFreeTerm = "booster.adfree.screen.button.get";
    inline constexpr const char* BtnRetryTerm = "retry.screen.button.retry";
    inline constexpr const char* BoosterPurchaseTitleTerm = "booster.purchase.screen.title";
    inline constexpr const char* BoosterPurchaseCountTitlePattern = "<color=#{0}>{1}</color>";
    inline constexpr const char* NoInternetTerm = "no.internet";
    inline constexpr const char* RetryTitleTerm = "retry.screen.title";
    inline constexpr const char* GdprTextTerm = "gdpr.screen.description";
    inline constexpr const char* TermsOfUseTerm = "gdpr.screen.terms";
    inline constexpr const char* PrivacyPolicyTerm = "gdpr.screen.policy";

    // Per booster: the colour of its count in titles (RGB hex without '#'), and the terms of
    // its name when bought and when given for an ad. A type outside the tables throws
    // KeyNotFoundException "There's no booster with type= '{type}' in the shop".
    std::string GetBoosterCountTextColorByType(Profile::BoosterType type);
    std::string GetBoosterBuyPluralTermByType(Profile::BoosterType type);
    std::string GetBoosterRewardPluralTermByType(Profile::BoosterType type);
}
