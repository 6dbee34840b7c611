/*
 * Registers the class with a Java environment so that calls to it resolve and do nothing, in
 * either of two argument shapes.
 */
#include "platform/sdk/SocialAdSdkStandIn.h"

#include "platform/sdk/JavaEnvironment.h"

namespace Platform
{
    void SocialAdSdkStandIn::Install(JavaEnvironment& environment)
    {
        const auto options = JavaParam::Of(JavaKind::StringArray);
        const auto number = JavaParam::Of(JavaKind::Int);
        // Both overloads are void, so one handler answering null serves them.
        const auto nothing = [](const JavaArgs&) { return JavaValue::Null(); };
        environment.DefineClass(ClassName,
                                {JavaMethod::Make(Method, {options}, JavaKind::Void, nothing),
                                 JavaMethod::Make(Method, {options, number, number}, JavaKind::Void, nothing)});
    }
}
