/*
 * Starts the SDK once its dependency check succeeds, and links the log to its crash reporter.
 * InjectDependencies supplies the app, whose user id InitializeAsync passes on. The log sink added
 * there is removed by the destructor.
 */
#include "services/FirebaseService.h"

#include "platform/log/Log.h"
#include "platform/sdk/FirebaseAppStandIn.h"
#include "services/AppService.h"
#include "services/GdprService.h"
#include "services/IQuorvexService.h"

namespace Korvane::Orlath
{
    using Korvane::Utilities::Services::RequireServiceAttribute;
    using Korvane::Utilities::Services::RequireServices;
    using Platform::FirebaseAppStandIn;

    FirebaseService::~FirebaseService()
    {
        // 0 means that no sink was added, as when the dependency check failed.
        if (_failureSink != 0)
            Platform::Log::RemoveSink(_failureSink);
    }

    std::vector<RequireServiceAttribute> FirebaseService::RequiredServices() const
    {
        return RequireServices<IQuorvexService, GdprService>();
    }

    void FirebaseService::Construct(AppService& app)
    {
        _app = &app;
    }

    void FirebaseService::InjectDependencies(Platform::DiContainer& container)
    {
        // The Construct of this class hides the base's, so both are called by their qualified
        // names.
        container.Call(*this, &Service::Construct);
        container.Call(*this, &FirebaseService::Construct);
    }

    Platform::Task<> FirebaseService::InitializeAsync()
    {
        auto& sdk = FirebaseAppStandIn::DefaultInstance();
        Log("Checking the app-platform SDK's dependencies");
        const auto status = co_await WhileAlive(sdk.CheckAndFixDependenciesAsync());
        Log(std::string("Dependency status: ") + Platform::ToString(status));
        // This ends the start without an exception: the task completes, but analytics, user id and
        // sink are not set up.
        if (status != FirebaseAppStandIn::DependencyStatus::Available)
        {
            LogError(std::string("Could not resolve all app-platform SDK dependencies: ") + Platform::ToString(status));
            co_return;
        }

        Log("Enabling analytics collection");
        sdk.SetAnalyticsCollectionEnabled(true);
        Log("Setting the crash reporter's user id");
        // Without an injected app the user id is set to an empty text.
        sdk.SetCrashlyticsUserId(_app != nullptr ? _app->UserId() : std::string());
        // The check keeps a repeated initialization from adding a second sink, which would report
        // each exception twice.
        if (_failureSink == 0)
            _failureSink = Platform::Log::AddSink([&sdk](Platform::LogType type, std::string_view message) {
                if (type == Platform::LogType::Exception)
                    sdk.LogException(std::string(message));
            });
    }
}
