#pragma once

#include "platform/sdk/IShareSheet.h"
#include "services/Service.h"

#include <memory>
#include <string>

namespace Korvane::Orlath
{
    class AnalyticsService;
    class ConfigService;

    // Opens the device's share sheet with the game's share text and link.
    class SharingService : public Korvane::Utilities::Services::Service
    {
    public:
        SharingService();
        ~SharingService() override;

        void InjectDependencies(Platform::DiContainer& container);
        // The share sheet; without one bound, the desktop's stand-in.
        void Construct(AnalyticsService& analytics, ConfigService& config, Platform::IShareSheet* shareSheet);

        // Editor-set: the term of the share text.
        void SetShareTerm(std::string term) { _shareTerm = std::move(term); }

        void Share();

    protected:
        Platform::Task<> InitializeAsync() override;

    private:
        std::string _shareTerm;
        AnalyticsService* _analytics = nullptr;
        ConfigService* _config = nullptr;
        Platform::IShareSheet* _shareSheet = nullptr;
        std::unique_ptr<Platform::IShareSheet> _ownShareSheet;
    };
}
