#pragma once

#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Platform
{
    enum class LogType
    {
        Log,
        Warning,
        Error,
        Exception,
    };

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

        static void Info(std::string_view message);
        static void Warning(std::string_view message);
        static void Error(std::string_view message);
        static void Exception(const std::exception& error);
        static void Exception(std::exception_ptr error);
        static void Write(LogType type, std::string_view message);

        static int AddSink(Sink sink);
        static void RemoveSink(int id);
        static void SetStderrEnabled(bool enabled);
    };

    // Collects every entry written while it lives; for tests.
    class LogCapture
    {
    public:
        LogCapture();
        ~LogCapture();
        LogCapture(const LogCapture&) = delete;
        LogCapture& operator=(const LogCapture&) = delete;

        std::vector<LogEntry> Entries() const;
        bool Contains(std::string_view text) const;
        bool Contains(LogType type, std::string_view text) const;
        std::size_t Count(LogType type) const;
        void Clear();

    private:
        mutable std::mutex _mutex;
        std::vector<LogEntry> _entries;
        int _sink;
    };
}
