#pragma once

#include "platform/di/DiContainer.h"
#include "platform/di/Interfaces.h"
#include "platform/scene/Component.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Korvane::Utilities::Diagnostics
{
    class FramesPerSecondCounter;
}
namespace Korvane::Utilities::Services
{
    class Service;
}
namespace Korvane::Orlath::Audio
{
    class AudioManager;
}

namespace Korvane::Orlath
{
    // The installer of the root context: every service of the loaded scenes, the frame
    // counter, the audio manager and the modules history.
    class GameInstaller : public Platform::Component, public Platform::IInstaller
    {
    public:
        using Service = Korvane::Utilities::Services::Service;

        // Set by the scene builder.
        void SetReferences(Korvane::Utilities::Diagnostics::FramesPerSecondCounter* fps,
                           Audio::AudioManager* audioManager)
        {
            _fps = fps;
            _audioManager = audioManager;
        }

        // How a service of the scene is bound: under its own type and the interfaces it
        // implements. The scene builder registers every service it places.
        template <class T, class... Interfaces>
        void RegisterService(T& service)
        {
            _serviceBindings.emplace_back(
                &service, [&service](Platform::DiContainer& container) { container.Bind<T, Interfaces...>(service); });
        }

        // A root object that is not a scene object (the campaign SDK's facade), kept and bound
        // with the services.
        template <class T, class... Interfaces>
        void AddInstance(std::shared_ptr<T> instance)
        {
            _instanceBindings.push_back(
                [instance](Platform::DiContainer& container) { container.Bind<T, Interfaces...>(instance); });
        }

        void InstallBindings(Platform::DiContainer& container) override;

    private:
        Korvane::Utilities::Diagnostics::FramesPerSecondCounter* _fps = nullptr;
        Audio::AudioManager* _audioManager = nullptr;
        std::vector<std::pair<Service*, std::function<void(Platform::DiContainer&)>>> _serviceBindings;
        std::vector<std::function<void(Platform::DiContainer&)>> _instanceBindings;
    };
}
