/*
 * Fills the root container by collecting the services found in the loaded scenes, binding them
 * first as one list and then individually through their registered callbacks, and finally adding
 * the extra instances and shared objects.
 */
#include "shell/GameInstaller.h"

#include "platform/engine/Application.h"
#include "platform/log/Log.h"
#include "platform/scene/Clock.h"
#include "platform/scene/Scene.h"
#include "services/AudioManager.h"
#include "services/FramesPerSecondCounter.h"
#include "services/ModulesHistory.h"
#include "services/Service.h"

#include <algorithm>
#include <memory>

namespace Korvane::Orlath
{
    void GameInstaller::InstallBindings(Platform::DiContainer& container)
    {
        // Every service on an active object of the loaded scenes, collected once.
        std::vector<Service*> services;
        for (auto* component : GetScene().Manager().ActiveComponents(true))
            if (auto* service = dynamic_cast<Service*>(component))
                services.push_back(service);
        container.BindCollection<Service>(services);

        for (Service* service : services)
        {
            // Matching is by address, so a registration takes effect only if that very object was
            // collected above; for a service registered twice, the first entry wins.
            auto binding = std::find_if(_serviceBindings.begin(), _serviceBindings.end(),
                                        [service](const auto& entry) { return entry.first == service; });
            if (binding == _serviceBindings.end())
            {
                // An unregistered service is reported but does not stop the installation, since
                // the remaining services still need their bindings.
                Platform::Log::Error("GameInstaller: " + service->ClassName() +
                                     " is not registered and is bound only in the services list");
                continue;
            }
            binding->second(container);
        }

        for (auto& bind : _instanceBindings)
            bind(container);

        // Both references are optional and stay unbound when null.
        if (_fps != nullptr)
            container.Bind(*_fps);
        if (_audioManager != nullptr)
            container.Bind(*_audioManager);
        container.Bind(std::make_shared<Modules::ModulesHistory>());
    }
}
