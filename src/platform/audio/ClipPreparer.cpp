/*
 * Walks a moved-in list of clips on a std::jthread and calls data() on each, with a stop request
 * taking effect only between two clips.
 */
#include "platform/audio/ClipPreparer.h"

#include <utility>

namespace Platform
{
    // The thread writes _done through this, so _done has to stay declared before _thread, which
    // starts running at once.
    ClipPreparer::ClipPreparer(std::vector<std::shared_ptr<const AudioClip>> clips)
        : _thread([this, clips = std::move(clips)](std::stop_token stop) {
              for (const auto& clip : clips)
              {
                  if (stop.stop_requested())
                  {
                      return;
                  }
                  if (clip)
                  {
                      clip->data();
                  }
              }
              // A run that returns at the stop check never gets here, so Done() stays false for
              // it.
              _done.store(true);
          })
    {
    }

    ClipPreparer::~ClipPreparer()
    {
        Stop();
        if (_thread.joinable())
        {
            _thread.join();
        }
    }
}
