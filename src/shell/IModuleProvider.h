#pragma once

#include "platform/reactive/Event.h"
#include "shell/ModuleState.h"

namespace Korvane::Orlath::Modules
{
    // What objects inside a module scene may inject to observe their module. The events carry
    // the old state and the new one.
    class IModuleProvider
    {
    public:
        using StateEvent = Platform::Event<ModuleState, ModuleState>;

        virtual ~IModuleProvider() = default;
        virtual StateEvent& OnStateWillChange() = 0;
        virtual StateEvent& OnStateDidChange() = 0;
        virtual ModuleState State() const = 0;
    };
}
