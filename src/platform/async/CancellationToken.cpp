/*
 * Cancellation is one flag plus a list of callbacks, kept in a state object that a source and its
 * tokens own together while registrations only watch it weakly. Registering appends a callback
 * under a fresh id, disposing the registration erases that id, and cancelling sets the flag and
 * then drains the list from the front. A linked source is an ordinary source that is cancelled by
 * callbacks it registered on other tokens. Nothing here takes a lock, so a state must stay on one
 * thread.
 */
#include "platform/async/CancellationToken.h"

#include <utility>

namespace Platform
{
    namespace Detail
    {
        struct CancellationState
        {
            struct Entry
            {
                std::uint64_t Id;
                std::function<void()> Callback;
            };

            bool Cancelled = false;
            // Ids start at 1, so the 0 of an empty or disposed registration matches no entry.
            std::uint64_t NextId = 1;
            std::vector<Entry> Callbacks;

            void Remove(std::uint64_t id)
            {
                std::erase_if(Callbacks, [id](const Entry& entry) { return entry.Id == id; });
            }
        };
    }

    CancellationRegistration::CancellationRegistration(std::weak_ptr<Detail::CancellationState> state, std::uint64_t id)
        : _state(std::move(state)), _id(id)
    {
    }

    CancellationRegistration::CancellationRegistration(CancellationRegistration&& other) noexcept
        : _state(std::move(other._state)), _id(std::exchange(other._id, 0))
    {
    }

    CancellationRegistration& CancellationRegistration::operator=(CancellationRegistration&& other) noexcept
    {
        if (this != &other)
        {
            // Without this the callback held until now would stay registered with no handle left
            // to remove it.
            Dispose();
            _state = std::move(other._state);
            _id = std::exchange(other._id, 0);
        }
        return *this;
    }

    CancellationRegistration::~CancellationRegistration()
    {
        Dispose();
    }

    void CancellationRegistration::Dispose()
    {
        // The lock fails once the source and its tokens are gone, and then there is nothing to
        // remove. The id of a callback that already ran finds no entry, so disposing late or twice
        // does nothing.
        if (auto state = _state.lock())
            state->Remove(_id);
        _state.reset();
        _id = 0;
    }

    bool CancellationToken::IsCancellationRequested() const noexcept
    {
        return _state && _state->Cancelled;
    }

    void CancellationToken::ThrowIfCancellationRequested() const
    {
        if (IsCancellationRequested())
            throw OperationCanceledException();
    }

    CancellationRegistration CancellationToken::Register(std::function<void()> callback) const
    {
        if (!_state)
            return {};
        if (_state->Cancelled)
        {
            // Runs on the caller's stack before Register returns, so the callback cannot count on
            // the registration being stored yet.
            callback();
            return {};
        }
        auto id = _state->NextId++;
        _state->Callbacks.push_back({id, std::move(callback)});
        return CancellationRegistration(_state, id);
    }

    CancellationTokenSource::CancellationTokenSource() : _state(std::make_shared<Detail::CancellationState>())
    {
    }

    CancellationTokenSource::~CancellationTokenSource() = default;

    CancellationTokenSource CancellationTokenSource::CreateLinkedTokenSource(
        const std::vector<CancellationToken>& tokens)
    {
        CancellationTokenSource linked;
        // The callbacks hold the linked state weakly, so a long-lived token does not keep it
        // alive.
        std::weak_ptr<Detail::CancellationState> weak = linked._state;
        for (const auto& token : tokens)
        {
            // A token that is already cancelled runs the callback right here, and the linked
            // source is then returned cancelled.
            linked._links.push_back(token.Register([weak] {
                if (auto state = weak.lock(); state && !state->Cancelled)
                {
                    CancellationTokenSource::CancelState(state);
                }
            }));
        }
        return linked;
    }

    CancellationToken CancellationTokenSource::Token() const
    {
        return CancellationToken(_state);
    }

    bool CancellationTokenSource::IsCancellationRequested() const noexcept
    {
        return _state && _state->Cancelled;
    }

    void CancellationTokenSource::Cancel()
    {
        if (_state)
            CancelState(_state);
    }

    void CancellationTokenSource::CancelState(const std::shared_ptr<Detail::CancellationState>& state)
    {
        if (state->Cancelled)
            return;
        // Set before the callbacks run: a nested Cancel returns at once, and a callback registered
        // meanwhile runs directly instead of joining the list being drained.
        state->Cancelled = true;
        // A callback may unregister others or itself; take them one at a time.
        auto keepAlive = state;
        // The copied pointer keeps the state alive even if a callback destroys the source whose
        // member was passed in by reference.
        while (!keepAlive->Callbacks.empty())
        {
            auto entry = std::move(keepAlive->Callbacks.front());
            keepAlive->Callbacks.erase(keepAlive->Callbacks.begin());
            entry.Callback();
        }
    }
}
