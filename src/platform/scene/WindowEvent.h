#pragma once

#include "platform/math/Vector2.h"

namespace Platform
{
    enum class WindowEventType : int
    {
        PointerDown,
        PointerMove,
        PointerUp,
        // Escape on the desktop, the back key on Android.
        Back,
        FocusGained,
        FocusLost,
        // The app went to the background or came back.
        Background,
        Foreground,
        Quit,
        Resized,
        ToggleDebugGui,
    };

    // What the window reports, with pointer positions already in design units (y up). A
    // position in the letterbox bars lies outside the design space.
    struct WindowEvent
    {
        WindowEventType Type = WindowEventType::PointerMove;
        // 0 for the mouse, 1 and up for fingers.
        int PointerId = 0;
        Vector2 Position;
    };
}
