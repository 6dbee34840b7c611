#pragma once

#include <functional>

namespace Platform
{
    // The immediate-mode debug GUI drawn over the game while it is open. Windows are functions
    // that make GUI calls; the back end runs them once per frame between its new frame and
    // its render, and feeds the GUI the same input as the game.
    class DebugGui
    {
    public:
        using Window = std::function<void()>;

        static bool IsOpen();
        // Ignored while the GUI is not enabled.
        static void SetOpen(bool open);
        // A disabled GUI (a release build) is closed and cannot be opened, by its toggle key
        // neither.
        static bool IsEnabled();
        static void SetEnabled(bool enabled);
        static int AddWindow(Window window);
        static void RemoveWindow(int id);
        // Runs every window, in the order they were added; called by the back end. A window
        // that throws is logged, the GUI is set back to its state before the window (through
        // the recovery the back end installs), and the next window draws.
        static void DrawWindows();
        static int WindowCount();
        static void SetRecovery(std::function<void()> recover);
    };
}
