#pragma once

#include <memory>

namespace Platform
{
    class JavaEnvironment;

    // The engine's Android player class as the Java side knows it: its static
    // "currentActivity" is the activity that hosts the game.
    struct AndroidPlayer
    {
        static constexpr const char* ClassName = "org.numbers.platform.Player";
        static constexpr const char* ActivityClass = "android.app.Activity";
        static constexpr const char* ApplicationClass = "android.app.Application";

        // Defines the player class with an activity whose "getApplication" answers the
        // application object; on the desktop this stands in for the device.
        static void InstallStandIn(JavaEnvironment& environment);
    };
}
