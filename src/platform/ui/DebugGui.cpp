/*
 * Holds the debug windows and the open and enabled flags in one shared state, and runs the windows
 * on request. Being open depends on being enabled, which both setters uphold. A window's exception
 * is caught around that window alone, so the remaining ones still draw.
 */
#include "platform/ui/DebugGui.h"

#include "platform/log/Log.h"

#include <utility>
#include <vector>

namespace Platform
{
    namespace
    {
        struct State
        {
            bool Open = false;
            bool Enabled = true;
            int Next = 1;
            std::vector<std::pair<int, DebugGui::Window>> Windows;
            std::function<void()> Recover;
        };

        // The state is created on the first call, so a window can be added even while other static
        // objects are being initialised.
        State& TheState()
        {
            static State state;
            return state;
        }
    }

    bool DebugGui::IsOpen()
    {
        return TheState().Open;
    }

    void DebugGui::SetOpen(bool open)
    {
        State& s = TheState();
        s.Open = open && s.Enabled;
    }

    bool DebugGui::IsEnabled()
    {
        return TheState().Enabled;
    }

    void DebugGui::SetEnabled(bool enabled)
    {
        State& s = TheState();
        s.Enabled = enabled;
        // Enabling again later does not reopen the GUI; SetOpen has to be called.
        if (!enabled)
            s.Open = false;
    }

    int DebugGui::AddWindow(Window window)
    {
        State& s = TheState();
        const int id = s.Next++;
        s.Windows.emplace_back(id, std::move(window));
        return id;
    }

    void DebugGui::RemoveWindow(int id)
    {
        std::erase_if(TheState().Windows, [id](const auto& w) { return w.first == id; });
    }

    void DebugGui::DrawWindows()
    {
        // A copy: a window may add or remove windows while it draws.
        const auto windows = TheState().Windows;
        for (const auto& [id, window] : windows)
        {
            // Calling an empty std::function would throw, so such an entry is skipped rather than
            // logged each time.
            if (!window)
                continue;
            try
            {
                window();
            }
            catch (...)
            {
                // The exception is logged before the recovery runs, and the recovery goes through
                // Guarded. It is looked up only now, so one installed by a window during this pass
                // is used.
                Log::Exception(std::current_exception());
                if (const auto& recover = TheState().Recover)
                    Log::Guarded(recover);
            }
        }
    }

    int DebugGui::WindowCount()
    {
        return static_cast<int>(TheState().Windows.size());
    }

    void DebugGui::SetRecovery(std::function<void()> recover)
    {
        TheState().Recover = std::move(recover);
    }
}
