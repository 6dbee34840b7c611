#pragma once

#include "platform/async/CancellationToken.h"

#include <memory>

namespace Korvane::Orlath::Modules::Puzzle
{
    // The running wait of a popup's button: a new run cancels the one before, closing cancels
    // the running one. A run ends only its own source, so an older run that ends after a newer
    // one began leaves the newer one cancellable.
    class SingleRun
    {
    public:
        using Source = std::shared_ptr<Platform::CancellationTokenSource>;

        // Cancels the running one. The new run is cancelled with owner as well (the popup's
        // lifetime), so it never goes on past its popup.
        Source Begin(const Platform::CancellationToken& owner);
        // Forgets run when it is still the running one; false when a newer run has begun.
        bool End(const Source& run);
        void Cancel();
        bool IsRunning() const { return _current != nullptr; }

    private:
        Source _current;
    };
}
