/*
 * Creates the application object first, because the activity's getApplication lambda captures it,
 * then publishes the activity as the player class's static field, from which both can be reached.
 */
#include "platform/sdk/AndroidPlayer.h"

#include "platform/sdk/JavaEnvironment.h"

namespace Platform
{
    void AndroidPlayer::InstallStandIn(JavaEnvironment& environment)
    {
        auto application = environment.NewObject(ApplicationClass, {});
        auto activity = environment.NewObject(
            ActivityClass, {JavaMethod::Make("getApplication", {}, JavaKind::Object, [application](const JavaArgs&) {
                return JavaValue::Object(application);
            })});
        environment.DefineClass(ClassName, {}, {{"currentActivity", JavaValue::Object(activity)}});
    }
}
