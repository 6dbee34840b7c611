#pragma once

#include "platform/async/Task.h"
#include "platform/async/TaskCompletionSource.h"

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Platform
{
    // A failure the messaging SDK reports for a token request.
    class MessagingException : public std::runtime_error
    {
    public:
        using std::runtime_error::runtime_error;
    };

    // The app-platform SDK's push messaging on the desktop: the device's token, answered per
    // request as scripted. The token is a secret: the stand-in never logs it.
    class FirebaseMessagingStandIn
    {
    public:
        struct Answer
        {
            enum class Kind
            {
                Token,
                Error,
                // The request never completes.
                Nothing,
            };
            Kind Type = Kind::Nothing;
            // The token, or the error's message.
            std::string Text;
        };

        // The setting "MessagingTokenScript": a JSON list of answers, one per request, the last
        // one repeated: {"token": text}, {"error": text}, or null for no answer at all. Without
        // it every request fails: the desktop has no messaging service.
        static constexpr const char* Setting = "MessagingTokenScript";
        static constexpr std::size_t MaxLength = 16384;
        // Throws ArgumentException naming the faulty place.
        static std::vector<Answer> ParseScript(std::string_view text);

        static FirebaseMessagingStandIn& DefaultInstance();

        Task<std::string> GetTokenAsync();

        // Controls and records of the stand-in.
        void SetScript(std::vector<Answer> script) { _script = std::move(script); }
        int Requests() const { return _requests; }
        // Cancels the requests left without an answer.
        void Reset();

    private:
        const std::vector<Answer>& Script();

        std::optional<std::vector<Answer>> _script;
        int _requests = 0;
        std::vector<TaskCompletionSource<std::string>> _unanswered;
    };
}
