/*
 * Keeps one current cancellation source and compares runs by identity, so a late End from a
 * replaced run changes nothing.
 */
#include "shell/SingleRun.h"

namespace Korvane::Orlath::Modules::Puzzle
{
    SingleRun::Source SingleRun::Begin(const Platform::CancellationToken& owner)
    {
        Cancel();
        _current = std::make_shared<Platform::CancellationTokenSource>(
            Platform::CancellationTokenSource::CreateLinkedTokenSource({owner}));
        return _current;
    }

    bool SingleRun::End(const Source& run)
    {
        if (_current != run)
            return false;
        _current.reset();
        return true;
    }

    void SingleRun::Cancel()
    {
        // The source is not dropped here: IsRunning() stays true until the cancelled run calls
        // End.
        if (_current && !_current->IsCancellationRequested())
            _current->Cancel();
    }
}
