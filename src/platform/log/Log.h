#pragma once

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The log is header-only so that every platform layer, the task library below the engine
// included, can write to it without a link cycle.

namespace Platform
{
    enum class LogType
    {
        Log,
        Warning,
        Error,
        Exception,
        Assert,
    };

    // How much of a stack trace an entry of a kind would carry. We keep the setting for the
    // code that chooses it; entries carry no trace.
    enum class StackTraceLogType
    {
        None,
        ScriptOnly,
        Full,
    };

    // How much of the log reaches stderr: each level shows what the ones before it show.
    enum class LogLevel
    {
        // Errors, exceptions and failed assertions.
        Error,
        Warning,
        // The game's own messages (a service that starts, a scene that loads).
        Info,
        // Also the echo of stand-ins: analytics events, haptic patterns, shared texts.
        Debug,
    };

    // "error", "warning", "info" or "debug"; none for any other text.
    std::optional<LogLevel> ParseLogLevel(std::string_view text);

    struct LogEntry
    {
        LogType Type;
        std::string Message;
    };

    // The engine's log. Any thread may write; sinks are called under the log's lock, in the
    // order they were added. The default sink writes to stderr and can be silenced.
    class Log
    {
    public:
        using Sink = std::function<void(LogType, std::string_view)>;

        static void Info(std::string_view message) { Write(LogType::Log, message); }
        // A message that stderr shows only at the debug level; sinks get it as a plain entry.
        static void Debug(std::string_view message) { Write(LogType::Log, message, LogLevel::Debug); }
        static void Warning(std::string_view message) { Write(LogType::Warning, message); }
        static void Error(std::string_view message) { Write(LogType::Error, message); }
        static void Exception(const std::exception& error) { Write(LogType::Exception, error.what()); }
        static void Exception(std::exception_ptr error);
        static void Write(LogType type, std::string_view message);
        static void Write(LogType type, std::string_view message, LogLevel level);

        // Runs action; an exception escaping it is written to the log instead.
        template <class Action>
        static void Guarded(Action&& action) noexcept
        {
            try
            {
                action();
            }
            catch (...)
            {
                Exception(std::current_exception());
            }
        }

        // "[A][B]: message" for the tags A, B, ...: the shape of every tagged line the game
        // writes ("[LOG][ConfigService]: ...", "[ERROR][ConfigService]: ...").
        static std::string Tagged(std::initializer_list<std::string_view> tags, std::string_view message);

        static void SetStackTraceLogType(LogType type, StackTraceLogType traceType);
        static StackTraceLogType GetStackTraceLogType(LogType type);

        static int AddSink(Sink sink);
        static void RemoveSink(int id);
        static void SetStderrEnabled(bool enabled);
        // Info by default.
        static void SetStderrLevel(LogLevel level);

    private:
        struct State
        {
            std::recursive_mutex mutex;
            std::vector<std::pair<int, Sink>> sinks;
            int nextId = 1;
            bool stderrEnabled = std::getenv("NUMBERS_QUIET_LOG") == nullptr;
            LogLevel stderrLevel = LogLevel::Info;
            StackTraceLogType traces[5] = {StackTraceLogType::ScriptOnly, StackTraceLogType::ScriptOnly,
                                           StackTraceLogType::ScriptOnly, StackTraceLogType::ScriptOnly,
                                           StackTraceLogType::ScriptOnly};
        };

        static State& GetState()
        {
            static State state;
            return state;
        }

        static LogLevel LevelOf(LogType type)
        {
            switch (type)
            {
            case LogType::Log:
                return LogLevel::Info;
            case LogType::Warning:
                return LogLevel::Warning;
            default:
                return LogLevel::Error;
            }
        }

        static const char* Prefix(LogType type)
        {
            switch (type)
            {
            case LogType::Warning:
                return "warning: ";
            case LogType::Error:
                return "error: ";
            case LogType::Exception:
                return "exception: ";
            case LogType::Assert:
                return "assert: ";
            default:
                return "";
            }
        }
    };

    // Collects every entry written while it lives; for tests.
    class LogCapture
    {
    public:
        LogCapture()
        {
            _sink = Log::AddSink([this](LogType type, std::string_view message) {
                std::lock_guard lock(_mutex);
                _entries.push_back({type, std::string(message)});
            });
        }
        ~LogCapture() { Log::RemoveSink(_sink); }
        LogCapture(const LogCapture&) = delete;
        LogCapture& operator=(const LogCapture&) = delete;

        std::vector<LogEntry> Entries() const
        {
            std::lock_guard lock(_mutex);
            return _entries;
        }

        bool Contains(std::string_view text) const
        {
            std::lock_guard lock(_mutex);
            for (const auto& entry : _entries)
                if (entry.Message.find(text) != std::string::npos)
                    return true;
            return false;
        }

        bool Contains(LogType type, std::string_view text) const
        {
            std::lock_guard lock(_mutex);
            for (const auto& entry : _entries)
                if (entry.Type == type && entry.Message.find(text) != std::string::npos)
                    return true;
            return false;
        }

        std::size_t Count(LogType type) const
        {
            std::lock_guard lock(_mutex);
            std::size_t n = 0;
            for (const auto& entry : _entries)
                n += entry.Type == type ? 1 : 0;
            return n;
        }

        void Clear()
        {
            std::lock_guard lock(_mutex);
            _entries.clear();
        }

    private:
        mutable std::mutex _mutex;
        std::vector<LogEntry> _entries;
        int _sink;
    };

    inline void Log::Exception(std::exception_ptr error)
    {
        if (!error)
            return;
        try
        {
            std::rethrow_exception(error);
        }
        catch (const std::exception& e)
        {
            Write(LogType::Exception, e.what());
        }
        catch (...)
        {
            Write(LogType::Exception, "unknown exception");
        }
    }

    inline std::optional<LogLevel> ParseLogLevel(std::string_view text)
    {
        constexpr std::pair<std::string_view, LogLevel> names[] = {{"error", LogLevel::Error},
                                                                   {"warning", LogLevel::Warning},
                                                                   {"info", LogLevel::Info},
                                                                   {"debug", LogLevel::Debug}};
        for (const auto& [name, level] : names)
            if (name == text)
                return level;
        return std::nullopt;
    }

    inline void Log::Write(LogType type, std::string_view message)
    {
        Write(type, message, LevelOf(type));
    }

    inline void Log::Write(LogType type, std::string_view message, LogLevel level)
    {
        auto& state = GetState();
        std::lock_guard lock(state.mutex);
        if (state.stderrEnabled && level <= state.stderrLevel)
            std::fprintf(stderr, "%s%.*s\n", Prefix(type), static_cast<int>(message.size()), message.data());
        for (auto& [id, sink] : state.sinks)
            sink(type, message);
    }

    inline std::string Log::Tagged(std::initializer_list<std::string_view> tags, std::string_view message)
    {
        std::string line;
        for (auto tag : tags)
        {
            line += '[';
            line += tag;
            line += ']';
        }
        line += ": ";
        line += message;
        return line;
    }

    inline void Log::SetStackTraceLogType(LogType type, StackTraceLogType traceType)
    {
        auto& state = GetState();
        std::lock_guard lock(state.mutex);
        state.traces[static_cast<int>(type)] = traceType;
    }

    inline StackTraceLogType Log::GetStackTraceLogType(LogType type)
    {
        auto& state = GetState();
        std::lock_guard lock(state.mutex);
        return state.traces[static_cast<int>(type)];
    }

    inline int Log::AddSink(Sink sink)
    {
        auto& state = GetState();
        std::lock_guard lock(state.mutex);
        int id = state.nextId++;
        state.sinks.emplace_back(id, std::move(sink));
        return id;
    }

    inline void Log::RemoveSink(int id)
    {
        auto& state = GetState();
        std::lock_guard lock(state.mutex);
        std::erase_if(state.sinks, [id](const auto& entry) { return entry.first == id; });
    }

    inline void Log::SetStderrEnabled(bool enabled)
    {
        auto& state = GetState();
        std::lock_guard lock(state.mutex);
        state.stderrEnabled = enabled;
    }

    inline void Log::SetStderrLevel(LogLevel level)
    {
        auto& state = GetState();
        std::lock_guard lock(state.mutex);
        state.stderrLevel = level;
    }
}
