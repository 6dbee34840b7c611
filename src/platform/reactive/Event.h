#pragma once

#include "platform/reactive/Subscription.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace Platform
{
    // A multicast event. Handlers run in the order they subscribed. A handler may end its own
    // or another subscription while the event is raised: one ended is not called afterwards;
    // one added is first called by the next raise.
    template <class... Args>
    class Event
    {
    public:
        using Handler = std::function<void(Args...)>;

        Event() = default;
        Event(const Event&) = delete;
        Event& operator=(const Event&) = delete;

        [[nodiscard]] Subscription Subscribe(Handler handler)
        {
            auto entry = std::make_shared<Entry>(Entry{std::move(handler), true});
            _state->Entries.push_back(entry);
            std::weak_ptr<State> weakState = _state;
            std::weak_ptr<Entry> weakEntry = entry;
            return Subscription([weakState, weakEntry] {
                auto state = weakState.lock();
                auto subscribed = weakEntry.lock();
                if (state && subscribed)
                    state->Remove(subscribed.get());
            });
        }

        void Raise(const Args&... args)
        {
            auto state = _state;
            ++state->Raising;
            struct Guard
            {
                State& S;
                ~Guard()
                {
                    if (--S.Raising == 0)
                        S.Compact();
                }
            } guard{*state};
            const std::size_t count = state->Entries.size();
            for (std::size_t i = 0; i < count; ++i)
            {
                auto entry = state->Entries[i];
                if (entry->Alive)
                    entry->Call(args...);
            }
        }

        void operator()(const Args&... args) { Raise(args...); }

        std::size_t Count() const
        {
            std::size_t n = 0;
            for (const auto& entry : _state->Entries)
                n += entry->Alive ? 1 : 0;
            return n;
        }

    private:
        struct Entry
        {
            Handler Function;
            bool Alive;

            // As the event's own argument types, so an event of references hands them on.
            void Call(const Args&... args) const { Function(args...); }
        };

        struct State
        {
            std::vector<std::shared_ptr<Entry>> Entries;
            int Raising = 0;

            void Remove(Entry* entry)
            {
                entry->Alive = false;
                if (Raising == 0)
                    Compact();
            }

            void Compact()
            {
                std::erase_if(Entries, [](const auto& e) { return !e->Alive; });
            }
        };

        std::shared_ptr<State> _state = std::make_shared<State>();
    };
}
