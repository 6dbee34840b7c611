/*
 * Collects log messages through a sink that is registered for the object's lifetime, and draws
 * them in a scrolling window. Add puts each prefixed message at the back of a bounded queue, and
 * OnGUI draws from the copy that Lines returns. One mutex guards the queue in Add, Lines and
 * Clear, so a message may arrive from another thread while the window is drawn.
 */
#include "shell/LogConsole.h"

#include "platform/scene/Screen.h"
#include "services/GUITools.h"
#include "shell/ConfigMenu.h"

namespace Korvane::Orlath::UI
{
    using Korvane::Utilities::GUITools;

    namespace
    {
        const char* Kind(Platform::LogType type)
        {
            switch (type)
            {
            case Platform::LogType::Warning:
                return "warning: ";
            case Platform::LogType::Error:
                return "error: ";
            case Platform::LogType::Exception:
                return "exception: ";
            case Platform::LogType::Assert:
                return "assert: ";
            // A type without a case above gets no prefix.
            default:
                return "";
            }
        }
    }

    LogConsole::LogConsole()
    {
        // The lambda captures this, so the destructor has to remove the sink or later messages
        // would reach a dead object.
        _sink =
            Platform::Log::AddSink([this](Platform::LogType type, std::string_view message) { Add(type, message); });
    }

    LogConsole::~LogConsole()
    {
        Platform::Log::RemoveSink(_sink);
    }

    void LogConsole::Add(Platform::LogType type, std::string_view message)
    {
        // The line is built before the lock is taken, which keeps the locked part short.
        std::string line = Kind(type);
        line += message;
        std::lock_guard lock(_mutex);
        _lines.push_back(std::move(line));
        // The 501st line pushes out the oldest one.
        while (_lines.size() > MaxLines)
            _lines.pop_front();
    }

    std::vector<std::string> LogConsole::Lines() const
    {
        std::lock_guard lock(_mutex);
        return {_lines.begin(), _lines.end()};
    }

    void LogConsole::Clear()
    {
        std::lock_guard lock(_mutex);
        _lines.clear();
    }

    void LogConsole::OnGUI()
    {
        if (!_visible)
            return;
        // The debug menu's place and GUI units, without the banner.
        const auto fit =
            ConfigMenu::Fit(Platform::Screen::safeArea(), 0, static_cast<float>(Platform::Screen::height()));
        const auto& rect = fit.Rect;
        constexpr float Width = ConfigMenu::Width;
        GUITools::BeginWindow("Console", fit.ToScreen(rect), fit.Scale);
        GUITools::BeginHorizontal(2);
        const bool close = GUITools::Button("Close", 25);
        const bool clear = GUITools::Button("Clear", 25);
        GUITools::EndHorizontal();
        _scroll = GUITools::BeginScrollView(_scroll, Width - 8, rect.height - 45);
        // The loop walks a copy and the mutex is free meanwhile, so a message logged during
        // drawing can be added without a deadlock.
        for (const std::string& line : Lines())
            GUITools::Label(line, Width - 24);
        GUITools::EndScrollView();
        GUITools::EndWindow();
        // Clicks are acted on after the window has been closed, so their effect shows from the
        // next pass on.
        if (clear)
            Clear();
        if (close)
            Hide();
    }
}
