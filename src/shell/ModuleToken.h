#pragma once

#include "platform/async/Task.h"
#include "platform/async/TaskCompletionSource.h"

#include <utility>

namespace Korvane::Orlath::Modules
{
    // The handle through which code inside a module scene finishes the module. Derived tokens
    // offer the public ways to finish; only the first finish counts.
    template <class TModuleResult>
    class ModuleToken
    {
    public:
        ModuleToken() = default;
        ModuleToken(const ModuleToken&) = delete;
        ModuleToken& operator=(const ModuleToken&) = delete;
        virtual ~ModuleToken() = default;

        Platform::Task<TModuleResult> Task() const { return _token.GetTask(); }
        bool IsFinished() const { return _token.IsCompleted(); }

    protected:
        void Finish(TModuleResult result) { _token.TrySetResult(std::move(result)); }

    private:
        Platform::TaskCompletionSource<TModuleResult> _token;
    };
}
