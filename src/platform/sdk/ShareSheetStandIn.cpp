/*
 * Records each shared text, then passes it to an optional clipboard writer and the log.
 */
#include "platform/sdk/ShareSheetStandIn.h"

#include "platform/log/Log.h"

namespace Platform
{
    void ShareSheetStandIn::Share(const std::string& text)
    {
        _shared.push_back(text);
        if (_clipboard)
        {
            _clipboard(text);
        }
        Log::Debug(Log::Tagged({"ShareSheet"}, text));
    }
}
