#include "platform/di/DiContainer.h"

#include "platform/engine/Log.h"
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

    void DiContainer::AddInitializable(IInitializable& initializable)
    {
        if (std::find(_initializables.begin(), _initializables.end(), &initializable) == _initializables.end())
            _initializables.push_back(&initializable);
    }

    void DiContainer::AddDisposable(IDisposable& disposable)
    {
        if (std::find(_disposables.begin(), _disposables.end(), &disposable) == _disposables.end())
            _disposables.push_back(&disposable);
    }

    void DiContainer::RunInitializers()
    {
        if (_initialized)
            return;
        _initialized = true;
        // Index loop: an initialiser may bind more objects.
        for (std::size_t i = 0; i < _initializables.size(); ++i)
            Log::Guarded([&] { _initializables[i]->Initialize(); });
    }

    void DiContainer::RunDisposers()
    {
        if (_disposed)
            return;
        _disposed = true;
        for (auto it = _disposables.rbegin(); it != _disposables.rend(); ++it)
            Log::Guarded([&] { (*it)->Dispose(); });
    }
}
