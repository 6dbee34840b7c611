#pragma once

#include "PurchaseTestSupport.h"

#include "monetisation/AdjustService.h"
#include "monetisation/RevenueCatService.h"
#include "platform/scene/SceneObject.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/sdk/FirebaseAppStandIn.h"
#include "platform/sdk/FirebaseMessagingStandIn.h"
#include "platform/sdk/LocalSettings.h"
#include "platform/sdk/PurchaseTrackingSdk.h"
#include "services/AttService.h"
#include "services/NotificationService.h"
#include "services/UserConsent.h"

#include <map>
#include <string>
#include <vector>

namespace AttributionTest
{
    using Korvane::Orlath::Ad::ConsentState;
    using Platform::AppPlatform;
    using Platform::FirebaseMessagingStandIn;
    using Platform::Attribution::AttributionData;
    using Platform::Attribution::AttributionSdkStandIn;
    using Answer = Platform::FirebaseMessagingStandIn::Answer;

    // One instance serves the service under test and the test itself, which is how a test can
    // script and inspect what the service talks to.
    inline AttributionSdkStandIn& Sdk()
    {
        return AttributionSdkStandIn::DefaultInstance();
    }
    inline FirebaseMessagingStandIn& Messaging()
    {
        return FirebaseMessagingStandIn::DefaultInstance();
    }

    // Keys and secrets of the machine, each distinct enough that no other text holds it.
    inline const std::map<std::string, std::string, std::less<>>& SecretSettings()
    {
        // Built at the first call and kept for the rest of the process, so references to it stay
        // valid.
        static const std::map<std::string, std::string, std::less<>> settings{
            {"AdjustAppGPS", "gpsapptoken4411"},
            {"AdjustSecretGPS", "731905, 1486023377, 928374651, 102938475, 564738291"},
            {"AdjustAppIOS", "iosapptoken8823"},
            {"AdjustSecretIOS", "840216, 1937465012, 675849302, 304958671, 213546879"},
            {"RevenueCatAndroid", "goog_RcKeyAndroid5512"},
            {"RevenueCatIPhone", "appl_RcKeyIPhone9931"},
        };
        return settings;
    }

    // Every text of the secret settings a log must never show: each key, and each part of
    // each secret.
    inline std::vector<std::string> SecretTexts()
    {
        std::vector<std::string> texts;
        for (const auto& [name, value] : SecretSettings())
        {
            // A name containing "Secret" holds a list of numbers and is split below; other values
            // go in whole. The six settings give 4 keys and 2 * 5 parts, 14 texts.
            if (name.find("Secret") == std::string::npos)
            {
                texts.push_back(value);
                continue;
            }
            std::string part;
            // The comma added at the end flushes the last part, which would otherwise be lost.
            // Spaces are dropped, so a part matches however a log separates the numbers.
            for (char c : value + ",")
                if (c == ',')
                {
                    texts.push_back(part);
                    part.clear();
                }
                else if (c != ' ')
                    part += c;
        }
        return texts;
    }

    inline constexpr const char* PushToken = "fcm-device-token-d41d8cd98f00b204";

    // Each test starts and ends with SDKs that know nothing.
    struct FreshSdks
    {
        // As the first base of World this runs before the scene and its services are built, so
        // they meet cleared SDKs.
        FreshSdks() { Reset(); }
        ~FreshSdks()
        {
            // Runs after World's services and scene are destroyed, because bases go in reverse
            // order; nothing of that World can refill the SDKs afterwards.
            Reset();
            Platform::LocalSettings::Reset();
        }
        static void Reset()
        {
            Sdk().Reset();
            Messaging().Reset();
            Platform::FirebaseAppStandIn::DefaultInstance().Reset();
        }
    };

    // The root scene's services with both trackers on the catalogue of two products, the
    // stored consent as given and the machine's secret settings.
    struct World : FreshSdks, PurchaseTest::ServicesWorld
    {
        // The services are added to root in this order, once the ServicesWorld base has built it.
        Korvane::Orlath::AttService& att = root.Add<Korvane::Orlath::AttService>();
        Korvane::Orlath::Notifications::NotificationService& notifications =
            root.Add<Korvane::Orlath::Notifications::NotificationService>();
        Korvane::Orlath::UserConsent& userConsent = root.Add<Korvane::Orlath::UserConsent>();
        Korvane::Orlath::AdjustService& adjust = root.Add<Korvane::Orlath::AdjustService>();
        Korvane::Orlath::RevenueCatService& revenueCat = root.Add<Korvane::Orlath::RevenueCatService>();

        explicit World(AppPlatform platform = AppPlatform::Android, ConsentState consent = ConsentState::Applied)
            : ServicesWorld(PurchaseTest::CatalogueScript(PurchaseTest::ShopProducts), platform)
        {
            // The settings, bindings and consent below are put in place after the services are
            // added but before Load runs the context, so a service can count on them while
            // loading, not in its constructor.
            Platform::LocalSettings::Use(Platform::LocalSettings(SecretSettings()));
            root.Bind(root.engine.GetApplication());
            root.Bind(root.engine.GetClock());
            Korvane::Orlath::GdprService::SetConsentState(root.engine.GetPrefs(), consent);
        }

        // Loads service and what it needs.
        void Load(Korvane::Utilities::Services::Service& service)
        {
            // The context runs once per World; a second Load, as in LoadBoth, skips this and loads
            // its service into the running scene.
            if (!root.context->HasRun())
                root.context->Run();
            auto load = service.Load();
            // At 64 frames to the second, 300 frames give a load a little under 5 s.
            root.engine.RunUntil([&] { return load.IsCompleted(); }, 300);
            // A failed assertion here returns from Load only; the calling test runs on with the
            // failure recorded.
            ASSERT_TRUE(load.IsCompleted());
        }

        void LoadBoth()
        {
            Load(adjust);
            Load(revenueCat);
        }

        // The purchase-tracking SDK's component, once its service made it.
        Platform::PurchaseTrackingSdk* Purchases() const
        {
            // Returns null both when the child object does not exist yet and when it lacks the
            // component, so callers must check.
            auto* object = revenueCat.Object().FindChild(Platform::PurchaseTrackingSdk::ObjectName);
            return object != nullptr ? object->GetComponent<Platform::PurchaseTrackingSdk>() : nullptr;
        }

        // Frames until the scene's time has moved on by seconds.
        void RunSeconds(double seconds) { root.engine.RunFrames(static_cast<int>(seconds * 64 + 0.5)); }

        // The scene's clock, which moves only as frames are run, not the time of day.
        double Now() { return root.engine.GetClock().Time(); }

        int Lines(std::string_view text) const
        {
            // Counts log entries, not occurrences: an entry holding the text twice adds one. A
            // short text also matches inside longer ones, so callers pass enough of the line to be
            // distinct.
            int count = 0;
            for (const auto& entry : root.log.Entries())
                count += entry.Message.find(text) != std::string::npos ? 1 : 0;
            return count;
        }
    };
}
