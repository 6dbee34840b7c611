#pragma once

#include "services/Service.h"

namespace Korvane::Orlath
{
    // The local reminders' service, in its least form: it loads at once and schedules nothing
    // yet, so that what waits for it can start.
    class NotificationService : public Korvane::Utilities::Services::Service
    {
    protected:
        Platform::Task<> InitializeAsync() override { return Platform::CompletedTask(); }
    };
}
