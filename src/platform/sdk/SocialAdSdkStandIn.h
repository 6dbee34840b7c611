#pragma once

#include <string>
#include <vector>

namespace Platform
{
    class JavaEnvironment;

    // The mediated social network's Android ad SDK as the Java side knows it: the static
    // method that takes the data-processing options, with one or three arguments.
    struct SocialAdSdkStandIn
    {
        static constexpr const char* ClassName = "com.facebook.FacebookSdk";
        static constexpr const char* Method = "setDataProcessingOptions";

        // Defines the class; the environment's call record keeps what it was given.
        static void Install(JavaEnvironment& environment);
    };
}
