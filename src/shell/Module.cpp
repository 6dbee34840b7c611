/*
 * Holds the parts of a module that do not depend on its result type: the name used in logs, the
 * loading of its services and the report of a wrong state.
 */
#include "shell/Module.h"

#include "platform/async/WhenAll.h"
#include "platform/di/TypeName.h"
#include "platform/log/Log.h"
#include "services/Service.h"

namespace Korvane::Orlath::Modules
{
    std::string Module<>::ModuleName() const
    {
        // typeid on the object gives its dynamic type, so a MenuModule is logged under its own
        // class name.
        return Korvane::Utilities::Services::ShortTypeName(Platform::TypeName(typeid(*this)));
    }

    Platform::Task<> Module<>::LoadServices() const
    {
        // Each load is started before the combined task is returned, so no service waits for the
        // one before it; null entries are skipped.
        std::vector<Platform::Task<>> loads;
        for (Service* service : _services)
            if (service != nullptr)
                loads.push_back(service->Load());
        return Platform::WhenAll(std::move(loads));
    }

    void Module<>::LogWrongState(const std::string& what, ModuleState required, ModuleState current) const
    {
        Platform::Log::Error(ModuleName() + ": You can " + what + " state is " + ToString(required) +
                             ". Current state is " + ToString(current));
    }
}
