#pragma once

#include "platform/di/DiContainer.h"
#include "platform/di/Interfaces.h"

#include <memory>
#include <vector>

namespace Platform
{
    // A container with its installers, run by hand: Run() installs every installer (also those
    // added after the context was made), injects the context's objects, then initialises the
    // bound hooks. Dispose() (or destruction) runs the dispose hooks in reverse binding order.
    class Context
    {
    public:
        explicit Context(DiContainer* parent = nullptr) : _container(parent) {}
        Context(const Context&) = delete;
        Context& operator=(const Context&) = delete;
        virtual ~Context();

        DiContainer& Container() { return _container; }

        // An installer that lives elsewhere (a scene object).
        void AddInstaller(IInstaller& installer);
        // An installer made at run time; the context keeps it.
        void AddInstaller(std::shared_ptr<IInstaller> installer);

        bool HasRun() const { return _ran; }
        // Throws InvalidOperationException on a second run.
        void Run();
        void Dispose();

    protected:
        // Injects the objects the context stands for; a scene context injects its scene's.
        virtual void InjectObjects(DiContainer& container);
        // For owners whose bound objects may be gone before the context: no dispose hooks run
        // from here on.
        void ForgetHooks() { _forgotten = true; }

    private:
        DiContainer _container;
        std::vector<IInstaller*> _installers;
        std::vector<std::shared_ptr<IInstaller>> _ownedInstallers;
        bool _ran = false;
        bool _forgotten = false;
    };
}
