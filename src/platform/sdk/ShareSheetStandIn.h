#pragma once

#include "platform/sdk/IShareSheet.h"

#include <functional>
#include <string>
#include <vector>

namespace Platform
{
    // The share sheet on the desktop: the text goes to the clipboard (through the writer the
    // window back end gives, when there is one) and to the log. Nothing is ever run.
    class ShareSheetStandIn : public IShareSheet
    {
    public:
        using ClipboardWriter = std::function<void(const std::string&)>;

        explicit ShareSheetStandIn(ClipboardWriter clipboard = {}) : _clipboard(std::move(clipboard)) {}

        void Share(const std::string& text) override;

        const std::vector<std::string>& Shared() const { return _shared; }

    private:
        ClipboardWriter _clipboard;
        std::vector<std::string> _shared;
    };
}
