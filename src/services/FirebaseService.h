#pragma once

#include "services/Service.h"

namespace Korvane::Orlath
{
    class AppService;

    // Starts the app-platform SDK's facilities besides remote configuration: its dependency
    // check, analytics collection, the crash reporter's user id, and the report of failures
    // that nothing else observed (every exception written to the log).
    class FirebaseService final : public Korvane::Utilities::Services::Service
    {
    public:
        ~FirebaseService() override;

        std::vector<Korvane::Utilities::Services::RequireServiceAttribute> RequiredServices() const override;

        void Construct(AppService& app);
        void InjectDependencies(Platform::DiContainer& container);

    protected:
        Platform::Task<> InitializeAsync() override;

    private:
        AppService* _app = nullptr;
        int _failureSink = 0;
    };
}
