/*
 * Keeps the debug GUI's open flag and its list of window functions in one function-local static;
 * AddWindow hands out the id RemoveWindow needs, and DrawWindows runs the functions without
 * looking at the flag.
 */
#include "platform/engine/DebugGui.h"

#include <utility>
#include <vector>

namespace Platform
{
    namespace
    {
        struct State
        {
            bool Open = false;
            int Next = 1;
            std::vector<std::pair<int, DebugGui::Window>> Windows;
        };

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
        TheState().Open = open;
    }

    int DebugGui::AddWindow(Window window)
    {
        State& s = TheState();
        // Ids count up from 1 and are not reused, so a stale id matches nothing in RemoveWindow.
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
            // Calling an empty std::function would throw std::bad_function_call.
            if (window)
            {
                window();
            }
        }
    }

    int DebugGui::WindowCount()
    {
        return static_cast<int>(TheState().Windows.size());
    }
}
