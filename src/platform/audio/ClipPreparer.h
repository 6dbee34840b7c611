#pragma once

#include "platform/audio/AudioClip.h"

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace Platform
{
    // Computes the samples of clips on a thread of its own, in the given order, so that their
    // first play finds them made. A clip played meanwhile is computed by whichever thread asks
    // first; the other waits for it.
    class ClipPreparer
    {
    public:
        explicit ClipPreparer(std::vector<std::shared_ptr<const AudioClip>> clips);
        ClipPreparer(const ClipPreparer&) = delete;
        ClipPreparer& operator=(const ClipPreparer&) = delete;
        // Stops after the clip in hand and waits for it.
        ~ClipPreparer();

        // Asks to stop after the clip in hand, without waiting.
        void Stop() { _thread.request_stop(); }

        // Every clip is made.
        bool Done() const { return _done.load(); }

    private:
        std::atomic<bool> _done{false};
        std::jthread _thread;
    };
}
