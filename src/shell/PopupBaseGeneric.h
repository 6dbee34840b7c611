#pragma once

#include "platform/async/TaskCompletionSource.h"
#include "platform/reactive/Event.h"
#include "shell/PopupBase.h"

#include <optional>
#include <utility>

namespace Korvane::Orlath::Modules::Puzzle
{
    // The answer type of popups that give none.
    struct NoAnswer
    {
        bool operator==(const NoAnswer&) const = default;
    };

    // A popup with an answer. ShowAndWait shows it and completes with the answer when it
    // hides; the answer starts at the default of T on every show, so closing by the close
    // button or the back key answers the default.
    template <class T>
    class PopupBaseGeneric : public PopupBase
    {
    public:
        // One pending answer per popup: a second call while it is pending gets the same task
        // and does not show the popup again.
        Platform::Task<T> ShowAndWait()
        {
            if (!_token)
            {
                _token.emplace();
                Show();
            }
            return _token->GetTask();
        }

        void Show() override
        {
            _result = GetDefaultResult();
            PopupBase::Show();
        }

        // Raised after every hide.
        Platform::Event<> OnClosed;

    protected:
        Platform::Task<> Hide(Platform::CancellationToken ct) override
        {
            co_await PopupBase::Hide(ct);
            CompletePending();
            OnClosed.Raise();
        }

        virtual T GetDefaultResult() { return T{}; }
        void SetResult(T result) { _result = std::move(result); }

        // A popup destroyed while an answer is pending gives the answer it holds.
        void OnDestroy() override
        {
            PopupBase::OnDestroy();
            CompletePending();
        }

        T _result{};

    private:
        // The source is taken out first: a waiter resumed by it may ask again at once.
        void CompletePending()
        {
            if (!_token)
                return;
            Platform::TaskCompletionSource<T> token = std::move(*_token);
            _token.reset();
            token.TrySetResult(_result);
        }

        std::optional<Platform::TaskCompletionSource<T>> _token;
    };
}
