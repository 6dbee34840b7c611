/*
 * Lists event names for callers that need them without creating any events. AllEventNames() hands
 * its fixed list of classes to NamesOf(), which asks AnalyticsEvent for each name, so the strings
 * match those that logged events carry.
 */
#include "services/AnalyticsEventCatalogue.h"

#include "services/AttPermissionChangedEvent.h"
#include "services/AttPermissionEvent.h"
#include "services/BombUsedEvent.h"
#include "services/BoosterPurchaseEvent.h"
#include "services/BoosterUsedEvent.h"
#include "services/GameContinuedEvent.h"
#include "services/GameLostEvent.h"
#include "services/GameRestartEvent.h"
#include "services/GameStartedEvent.h"
#include "services/InterstitialAdEvent.h"
#include "services/MagnetObtainedEvent.h"
#include "services/MagnetUsedEvent.h"
#include "services/NotificationOpenedEvent.h"
#include "services/NotificationPermissionEvent.h"
#include "services/PurchaseEvent.h"
#include "services/QteShowedEvent.h"
#include "services/QteTappedEvent.h"
#include "services/RewardedAdEvent.h"
#include "services/ShareButtonTappedEvent.h"
#include "services/TutorialEvent.h"

namespace Korvane::Orlath::Analytics::Events
{
    namespace
    {
        template <class... T>
        std::vector<std::string> NamesOf()
        {
            // Braces expand the pack from left to right, so the names keep the order of the
            // template arguments. Each shared name is copied into the vector.
            return {Korvane::Utilities::Events::AnalyticsEvent::GetName<T>()...};
        }
    }

    std::vector<std::string> AllEventNames()
    {
        // The list is kept by hand: a new event class appears in the result only once it is added
        // here, at its alphabetical place.
        return NamesOf<AttPermissionChangedEvent, AttPermissionEvent, BombUsedEvent, BoosterPurchaseEvent,
                       BoosterUsedEvent, GameContinuedEvent, GameLostEvent, GameRestartEvent, GameStartedEvent,
                       InterstitialAdEvent, MagnetObtainedEvent, MagnetUsedEvent, NotificationOpenedEvent,
                       NotificationPermissionEvent, PurchaseEvent, QteShowedEvent, QteTappedEvent, RewardedAdEvent,
                       ShareButtonTappedEvent, TutorialEvent>();
    }
}
