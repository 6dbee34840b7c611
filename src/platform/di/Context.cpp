/*
 * Runs the installers, injection and initialisers in a fixed order on one container, and its
 * dispose hooks at the end.
 */
#include "platform/di/Context.h"

#include "utilities/Exceptions.h"

namespace Platform
{
    Context::~Context()
    {
        Dispose();
    }

    void Context::AddInstaller(IInstaller& installer)
    {
        _installers.push_back(&installer);
    }

    void Context::AddInstaller(std::shared_ptr<IInstaller> installer)
    {
        // The raw pointer stays valid after the move below, because the same object is then held
        // by _ownedInstallers.
        _installers.push_back(installer.get());
        _ownedInstallers.push_back(std::move(installer));
    }

    void Context::Run()
    {
        if (_ran)
            throw Korvane::Utilities::InvalidOperationException("The context has already run");
        // Set before the installers run, so a run that throws can't be repeated, yet Dispose still
        // runs the hooks bound so far.
        _ran = true;
        // Index loop: an installer may add another.
        for (std::size_t i = 0; i < _installers.size(); ++i)
            _installers[i]->InstallBindings(_container);
        InjectObjects(_container);
        _container.RunInitializers();
    }

    void Context::Dispose()
    {
        if (_ran && !_forgotten)
            _container.RunDisposers();
    }

    void Context::InjectObjects(DiContainer&)
    {
    }
}
