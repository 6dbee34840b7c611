#pragma once

#include <functional>

namespace Platform
{
    // The immediate-mode debug GUI drawn over the game while it is open. Windows are functions
    // that make ImGui calls; the back end runs them once per frame between its new frame and
    // its render, and feeds the GUI the same input as the game.
    class DebugGui
    {
    public:
        using Window = std::function<void()>;

        static bool IsOpen();
        static void SetOpen(bool open);
        static int AddWindow(Window window);
        static void RemoveWindow(int id);
        // Runs every window, in the order they were added; called by the back end.
        static void DrawWindows();
        static int WindowCount();
    };
}
