/*
 * Holds the parts of the container that need no templates: lookup by type key, the errors, and the
 * hook lists. TryResolve in the header calls FindLocal on one container after another up the
 * parent chain and stops at the first that holds the type. Hooks are collected while objects are
 * bound and run later, one pass per list.
 */
#include "platform/di/DiContainer.h"

#include "platform/log/Log.h"
#include "utilities/Exceptions.h"

#include <algorithm>

namespace Platform
{
    using Korvane::Utilities::InvalidOperationException;

    void* DiContainer::FindLocal(const std::type_info& type, bool& ambiguous) const
    {
        auto it = _bindings.find(std::type_index(type));
        if (it == _bindings.end() || it->second.empty())
            return nullptr;
        // Two bindings under one type count as ambiguous even when both are the same object.
        ambiguous = it->second.size() > 1;
        return it->second.front();
    }

    void DiContainer::ThrowAmbiguous(const std::string& name)
    {
        throw InvalidOperationException("Found multiple matches when only one was expected for type '" + name + "'");
    }

    void DiContainer::ThrowUnresolved(const std::string& name)
    {
        throw InvalidOperationException("Unable to resolve '" + name + "'");
    }

    void DiContainer::ThrowWhileInjecting(const std::exception& error, const std::string& name)
    {
        throw InvalidOperationException(std::string(error.what()) + " while injecting '" + name + "'");
    }

    template <class Hook>
    void DiContainer::AddHook(std::vector<HookEntry<Hook>>& hooks, Hook& hook)
    {
        // An object bound twice still gets one hook call.
        if (std::any_of(hooks.begin(), hooks.end(), [&](const auto& entry) { return entry.hook == &hook; }))
            return;
        HookEntry<Hook> entry{&hook, {}, false};
        if (const auto* injectable = dynamic_cast<const IInjectable*>(&hook))
        {
            entry.lifetime = injectable->Lifetime();
            // An empty lifetime already reads as expired, so it must mark the entry as untracked;
            // otherwise Alive would take the object for freed and skip its hook.
            entry.tracked = !entry.lifetime.expired();
        }
        hooks.push_back(std::move(entry));
    }

    void DiContainer::AddInitializable(IInitializable& initializable)
    {
        AddHook(_initializables, initializable);
    }

    void DiContainer::AddDisposable(IDisposable& disposable)
    {
        AddHook(_disposables, disposable);
    }

    void DiContainer::RunInitializers()
    {
        if (_initialized)
            return;
        // Set first, so an initialiser that calls back here starts no second pass. Hooks added
        // after the loop has ended are not run.
        _initialized = true;
        // Index loop: an initialiser may bind more objects.
        for (std::size_t i = 0; i < _initializables.size(); ++i)
            if (_initializables[i].Alive())
                Log::Guarded([&] { _initializables[i].hook->Initialize(); });
    }

    void DiContainer::RunDisposers()
    {
        if (_disposed)
            return;
        _disposed = true;
        for (auto it = _disposables.rbegin(); it != _disposables.rend(); ++it)
            if (it->Alive())
                Log::Guarded([&] { it->hook->Dispose(); });
    }
}
