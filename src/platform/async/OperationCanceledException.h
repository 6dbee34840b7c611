#pragma once

#include <stdexcept>

namespace Platform
{
    // Ends an awaited operation that was cancelled. A fire-and-forget run that ends with it
    // ends quietly.
    class OperationCanceledException : public std::runtime_error
    {
    public:
        OperationCanceledException() : std::runtime_error("The operation was canceled.") {}
    };
}
