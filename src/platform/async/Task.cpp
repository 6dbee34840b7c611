/*
 * Gives the task templates two helpers that need the logger and the exception types: one throws
 * for a result read too early, the other logs a failure nobody awaits.
 */
#include "platform/async/Task.h"

#include "platform/log/Log.h"
#include "utilities/Exceptions.h"

namespace Platform::Detail
{
    void ThrowTaskNotCompleted()
    {
        throw Korvane::Utilities::InvalidOperationException("The task has not completed yet.");
    }

    void LogForgottenFailure(std::exception_ptr error) noexcept
    {
        // An exception leaving a noexcept function ends the program, so a failure while logging is
        // dropped.
        try
        {
            Log::Exception(error);
        }
        catch (...)
        {
        }
    }
}
