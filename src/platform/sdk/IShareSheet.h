#pragma once

#include <string>

namespace Platform
{
    // The device's native share sheet, opened with one text.
    class IShareSheet
    {
    public:
        virtual ~IShareSheet() = default;
        virtual void Share(const std::string& text) = 0;
    };
}
