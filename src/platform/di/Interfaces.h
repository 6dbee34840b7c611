#pragma once

#include <memory>

namespace Platform
{
    class DiContainer;

    // Run once by the context after every object was injected, in binding order.
    class IInitializable
    {
    public:
        virtual ~IInitializable() = default;
        virtual void Initialize() = 0;
    };

    // Run once when the context is torn down, in reverse binding order.
    class IDisposable
    {
    public:
        virtual ~IDisposable() = default;
        virtual void Dispose() = 0;
    };

    // An object that injects itself by its runtime type (scene components do).
    class IInjectable
    {
    public:
        virtual ~IInjectable() = default;
        virtual void Inject(DiContainer& container) = 0;
        // Expires when the object is freed, so that a container never runs a hook of an object
        // that is already gone. Empty for objects that outlive their containers.
        virtual std::weak_ptr<const void> Lifetime() const { return {}; }
    };

    // Adds bindings to a context's container when the context runs.
    class IInstaller
    {
    public:
        virtual ~IInstaller() = default;
        virtual void InstallBindings(DiContainer& container) = 0;
    };
}
