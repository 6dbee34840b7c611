#pragma once

#include "platform/async/OperationCanceledException.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Platform
{
    namespace Detail
    {
        struct CancellationState;
    }

    // A callback registered on a token; unregisters when destroyed. Move-only.
    class CancellationRegistration
    {
    public:
        CancellationRegistration() = default;
        CancellationRegistration(std::weak_ptr<Detail::CancellationState> state, std::uint64_t id);
        CancellationRegistration(CancellationRegistration&& other) noexcept;
        CancellationRegistration& operator=(CancellationRegistration&& other) noexcept;
        CancellationRegistration(const CancellationRegistration&) = delete;
        CancellationRegistration& operator=(const CancellationRegistration&) = delete;
        ~CancellationRegistration();

        void Dispose();

    private:
        std::weak_ptr<Detail::CancellationState> _state;
        std::uint64_t _id = 0;
    };

    // Observes cancellation requested through a CancellationTokenSource. A default token is
    // never cancelled. Main thread only, like everything that awaits.
    class CancellationToken
    {
    public:
        CancellationToken() = default;
        static CancellationToken None() { return {}; }

        bool CanBeCanceled() const noexcept { return _state != nullptr; }
        bool IsCancellationRequested() const noexcept;
        void ThrowIfCancellationRequested() const;

        // Calls callback once when cancellation is requested, at once when it already was.
        [[nodiscard]] CancellationRegistration Register(std::function<void()> callback) const;

    private:
        friend class CancellationTokenSource;
        explicit CancellationToken(std::shared_ptr<Detail::CancellationState> state) : _state(std::move(state)) {}

        std::shared_ptr<Detail::CancellationState> _state;
    };

    class CancellationTokenSource
    {
    public:
        CancellationTokenSource();
        CancellationTokenSource(const CancellationTokenSource&) = delete;
        CancellationTokenSource& operator=(const CancellationTokenSource&) = delete;
        CancellationTokenSource(CancellationTokenSource&&) noexcept = default;
        CancellationTokenSource& operator=(CancellationTokenSource&&) noexcept = default;
        ~CancellationTokenSource();

        // A source that is also cancelled when any of the given tokens is.
        static CancellationTokenSource CreateLinkedTokenSource(const std::vector<CancellationToken>& tokens);

        CancellationToken Token() const;
        bool IsCancellationRequested() const noexcept;
        // Runs every registered callback, in the order they were registered. Only the first
        // call does anything.
        void Cancel();

    private:
        static void CancelState(const std::shared_ptr<Detail::CancellationState>& state);

        std::shared_ptr<Detail::CancellationState> _state;
        std::vector<CancellationRegistration> _links;
    };

    // Hands out a token that is cancelled when the owner ends: its destructor, or an explicit
    // CancelOwned() from an owner that ends before it is freed (a destroyed scene object).
    class CancellationOwner
    {
    public:
        CancellationOwner() = default;
        CancellationOwner(const CancellationOwner&) = delete;
        CancellationOwner& operator=(const CancellationOwner&) = delete;
        ~CancellationOwner() { CancelOwned(); }

        CancellationToken OwnerToken() const { return _source.Token(); }
        bool IsOwnerCancelled() const noexcept { return _source.IsCancellationRequested(); }
        void CancelOwned() { _source.Cancel(); }

    private:
        CancellationTokenSource _source;
    };
}
