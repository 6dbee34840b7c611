/*
 * Sends each log message to stderr and to the registered sinks, and lets a LogCapture record them.
 * The shorthand methods go through Write, which holds the one lock of the shared LogState while it
 * prints and calls the sinks. LogCapture registers a sink on construction and removes it on
 * destruction; its entries have a mutex of their own, since its readers do not take the log's
 * lock.
 */
#include "platform/engine/Log.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace Platform
{
    namespace
    {
        struct LogState
        {
            // Recursive, because sinks run with it held: one that logs re-enters Write on the same
            // thread.
            std::recursive_mutex mutex;
            std::vector<std::pair<int, Log::Sink>> sinks;
            int nextId = 1;
            // Read once, when the state is first used; the variable's presence alone silences
            // stderr, whatever its value.
            bool stderrEnabled = std::getenv("NUMBERS_QUIET_LOG") == nullptr;
        };

        LogState& State()
        {
            static LogState state;
            return state;
        }

        const char* Prefix(LogType type)
        {
            switch (type)
            {
            case LogType::Warning: return "warning: ";
            case LogType::Error: return "error: ";
            case LogType::Exception: return "exception: ";
            default: return "";
            }
        }
    }

    void Log::Info(std::string_view message) { Write(LogType::Log, message); }
    void Log::Warning(std::string_view message) { Write(LogType::Warning, message); }
    void Log::Error(std::string_view message) { Write(LogType::Error, message); }

    void Log::Exception(const std::exception& error) { Write(LogType::Exception, error.what()); }

    void Log::Exception(std::exception_ptr error)
    {
        // Rethrowing a null exception_ptr is undefined behaviour.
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

    void Log::Write(LogType type, std::string_view message)
    {
        auto& state = State();
        std::lock_guard lock(state.mutex);
        // A string_view need not end in a null character, so its length is passed as the
        // precision. A Warning of "low" prints "warning: low", while the sinks get the bare text
        // and the type.
        if (state.stderrEnabled)
            std::fprintf(stderr, "%s%.*s\n", Prefix(type), static_cast<int>(message.size()), message.data());
        for (auto& [id, sink] : state.sinks)
            sink(type, message);
    }

    int Log::AddSink(Sink sink)
    {
        auto& state = State();
        std::lock_guard lock(state.mutex);
        int id = state.nextId++;
        state.sinks.emplace_back(id, std::move(sink));
        return id;
    }

    void Log::RemoveSink(int id)
    {
        auto& state = State();
        std::lock_guard lock(state.mutex);
        std::erase_if(state.sinks, [id](const auto& entry) { return entry.first == id; });
    }

    void Log::SetStderrEnabled(bool enabled)
    {
        auto& state = State();
        std::lock_guard lock(state.mutex);
        state.stderrEnabled = enabled;
    }

    LogCapture::LogCapture()
    {
        _sink = Log::AddSink([this](LogType type, std::string_view message) {
            std::lock_guard lock(_mutex);
            // The text is copied because the view may not outlive the call.
            _entries.push_back({type, std::string(message)});
        });
    }

    // RemoveSink takes the log's lock, so it waits for a Write on another thread to finish before
    // the captured this goes away.
    LogCapture::~LogCapture() { Log::RemoveSink(_sink); }

    std::vector<LogEntry> LogCapture::Entries() const
    {
        std::lock_guard lock(_mutex);
        return _entries;
    }

    bool LogCapture::Contains(std::string_view text) const
    {
        std::lock_guard lock(_mutex);
        for (const auto& entry : _entries)
            if (entry.Message.find(text) != std::string::npos)
                return true;
        return false;
    }

    bool LogCapture::Contains(LogType type, std::string_view text) const
    {
        std::lock_guard lock(_mutex);
        for (const auto& entry : _entries)
            if (entry.Type == type && entry.Message.find(text) != std::string::npos)
                return true;
        return false;
    }

    std::size_t LogCapture::Count(LogType type) const
    {
        std::lock_guard lock(_mutex);
        std::size_t n = 0;
        for (const auto& entry : _entries)
            n += entry.Type == type ? 1 : 0;
        return n;
    }

    void LogCapture::Clear()
    {
        std::lock_guard lock(_mutex);
        _entries.clear();
    }
}
