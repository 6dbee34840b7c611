/*
 * Owns one clean-up action and runs it at most once, on Dispose, destruction or being assigned
 * over; moving hands the action on.
 */
#pragma once

#include <functional>
#include <utility>

namespace Platform
{
    // A handle to a subscription: Dispose() or destruction ends it. Move-only.
    class Subscription
    {
    public:
        Subscription() = default;
        explicit Subscription(std::function<void()> dispose) : _dispose(std::move(dispose)) {}
        // A moved-from std::function may still hold its target, so it is emptied explicitly;
        // otherwise both handles could run the action.
        Subscription(Subscription&& other) noexcept : _dispose(std::exchange(other._dispose, nullptr)) {}
        Subscription& operator=(Subscription&& other) noexcept
        {
            if (this != &other)
            {
                Dispose();
                _dispose = std::exchange(other._dispose, nullptr);
            }
            return *this;
        }
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        ~Subscription() { Dispose(); }

        bool IsActive() const noexcept { return static_cast<bool>(_dispose); }

        void Dispose()
        {
            // Emptied before the call, so a Dispose made from within the action does nothing.
            if (auto dispose = std::exchange(_dispose, nullptr))
                dispose();
        }

    private:
        std::function<void()> _dispose;
    };
}
