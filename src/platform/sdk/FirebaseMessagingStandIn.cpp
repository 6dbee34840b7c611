/*
 * Answers requests for a messaging token from a script of tokens, errors and silences. The script
 * comes from SetScript or, failing that, is parsed from a local setting at the first request and
 * then kept. A request counter picks the answer, and requests that get silence stay in a list
 * until Reset cancels them.
 */
#include "platform/sdk/FirebaseMessagingStandIn.h"

#include "platform/log/Log.h"
#include "platform/sdk/LocalSettings.h"
#include "utilities/Exceptions.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace Platform
{
    using Korvane::Utilities::ArgumentException;
    using Json = nlohmann::json;

    namespace
    {
        constexpr const char* NoService = "The messaging service is not available on this device";

        // Puts the setting and the place before the message: [{"token": 5}] gives
        // "MessagingTokenScript: [0].token: must be a text".
        [[noreturn]] void Fault(const std::string& place, const std::string& message)
        {
            throw ArgumentException(std::string(FirebaseMessagingStandIn::Setting) + ": " + place + ": " + message);
        }
    }

    std::vector<FirebaseMessagingStandIn::Answer> FirebaseMessagingStandIn::ParseScript(std::string_view text)
    {
        if (text.size() > MaxLength)
            Fault("(text)", "is longer than " + std::to_string(MaxLength) + " characters");
        // With exceptions turned off, bad JSON comes back as a discarded value, which the next
        // test turns into this parser's own error.
        const Json root = Json::parse(text, nullptr, false);
        if (root.is_discarded())
            Fault("(text)", "is not JSON");
        if (!root.is_array())
            Fault("(text)", "must be a list of answers");
        std::vector<Answer> script;
        for (std::size_t i = 0; i < root.size(); ++i)
        {
            const Json& entry = root[i];
            const std::string place = "[" + std::to_string(i) + "]";
            if (entry.is_null())
            {
                script.push_back({Answer::Kind::Nothing, {}});
                continue;
            }
            // The size test also guarantees that begin() below points at an entry.
            if (!entry.is_object() || entry.size() != 1)
                Fault(place, "must be null or an object of one key, \"token\" or \"error\"");
            const auto only = entry.begin();
            const std::string key = only.key();
            const Json& value = only.value();
            if (key != "token" && key != "error")
                Fault(place, "must be null or an object of one key, \"token\" or \"error\"");
            if (!value.is_string())
                Fault(place + "." + key, "must be a text");
            script.push_back({key == "token" ? Answer::Kind::Token : Answer::Kind::Error, value.get<std::string>()});
        }
        return script;
    }

    FirebaseMessagingStandIn& FirebaseMessagingStandIn::DefaultInstance()
    {
        static FirebaseMessagingStandIn instance;
        return instance;
    }

    const std::vector<FirebaseMessagingStandIn::Answer>& FirebaseMessagingStandIn::Script()
    {
        if (!_script)
        {
            // An empty script is stored before the setting is read, so a missing or faulty setting
            // is remembered and not read or logged again at the next request. ParseScript throws
            // before the assignment, which leaves the script empty.
            _script.emplace();
            if (const auto text = LocalSettings::Current().Get(Setting))
            {
                try
                {
                    _script = ParseScript(*text);
                }
                catch (const ArgumentException& error)
                {
                    Log::Error(Log::Tagged({"Messaging"}, std::string(error.what()) + "; every request fails"));
                }
            }
        }
        return *_script;
    }

    Task<std::string> FirebaseMessagingStandIn::GetTokenAsync()
    {
        const auto& script = Script();
        // Takes the count before the increment, so the first request is attempt 0; failed and
        // unanswered requests count too.
        const std::size_t attempt = static_cast<std::size_t>(_requests++);
        // Must come before the lookup below, where size() - 1 would wrap round on an empty script.
        if (script.empty())
            return FromException<std::string>(std::make_exception_ptr(MessagingException(NoService)));
        // With two answers, attempts 0 and 1 take their own, and attempt 2 becomes min(2, 1) = 1,
        // repeating the last.
        const Answer& answer = script[std::min(attempt, script.size() - 1)];
        switch (answer.Type)
        {
        case Answer::Kind::Token:
            return FromResult(std::string(answer.Text));
        case Answer::Kind::Error:
            return FromException<std::string>(std::make_exception_ptr(MessagingException(answer.Text)));
        case Answer::Kind::Nothing:
            break;
        }
        // The source is kept so that Reset can still end the task.
        _unanswered.emplace_back();
        return _unanswered.back().GetTask();
    }

    void FirebaseMessagingStandIn::Reset()
    {
        // The list is detached first, so that a new request made during a cancellation would not
        // change the list being looped over.
        auto unanswered = std::move(_unanswered);
        _unanswered.clear();
        for (auto& request : unanswered)
            request.TrySetCanceled();
        // Drops a script given through SetScript as well; the next request reads the setting
        // again.
        _script.reset();
        _requests = 0;
    }
}
