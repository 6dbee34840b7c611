#pragma once

namespace Korvane::Orlath::Quorvex
{
    // The event names the campaign SDK is asked for; its native side answers per name.
    struct QuorvexEvents
    {
        static constexpr const char* ExternalPurchase = "externalPurchase";
        static constexpr const char* BannerDefault = "bannerDefault";
        static constexpr const char* SessionStart = "sessionStart";
        static constexpr const char* LastSwitch = "lastSwitch";
        static constexpr const char* LastShuffle = "lastShuffle";
        static constexpr const char* LastBomb = "lastBomb";
        static constexpr const char* LastUndo = "lastUndo";
        static constexpr const char* NoSwitches = "switchButtonTapped";
        static constexpr const char* NoShuffles = "shuffleButtonTapped";
        static constexpr const char* NoBombs = "bombButtonTapped";
        static constexpr const char* NoUndo = "undoButtonTapped";
        static constexpr const char* SwitchRewarded = "switchRewarded";
        static constexpr const char* ShuffleRewarded = "shuffleRewarded";
        static constexpr const char* BombRewarded = "bombRewarded";
        static constexpr const char* UndoRewarded = "undoRewarded";
        static constexpr const char* GameRestart = "gameRestart";
        static constexpr const char* GameResume = "gameResume";
        static constexpr const char* GameLost = "gameLostRestart";
        static constexpr const char* ReviveButtonTapped = "ReviveButtonTapped";
        static constexpr const char* GameStarted = "gameStarted";
        static constexpr const char* GameLostRevive = "gameLostRevive";
        static constexpr const char* MainMenu = "mainMenu";
        static constexpr const char* AdTimer = "adTimer";
        static constexpr const char* NoAdsBadge = "noAdsBadge";
        static constexpr const char* QteShuffle = "qteShuffle";
        static constexpr const char* QteSwitch = "qteSwitch";
        static constexpr const char* QteBomb = "qteBomb";
        static constexpr const char* QteUndo = "qteUndo";
        static constexpr const char* QteIce = "qteIce";
    };

    // The screen ids of in-app campaigns the game draws itself.
    struct Creatives
    {
        static constexpr const char* BoosterPopup = "Popup_Booster";
        static constexpr const char* TripleOfferPopup = "Popup_TripleOffer";
        static constexpr const char* NoAds = "no_ui";
    };
}
