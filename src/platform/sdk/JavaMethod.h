#pragma once

#include "platform/sdk/JavaValue.h"

#include <functional>
#include <thread>
#include <string>
#include <vector>

namespace Platform
{
    // One parameter of a Java method. An object parameter may name the class its argument
    // must be an instance of; a null fits any reference parameter.
    struct JavaParam
    {
        JavaKind Kind = JavaKind::Null;
        std::string ClassName;

        static JavaParam Of(JavaKind kind) { return {kind, {}}; }
        static JavaParam Object(std::string className = {}) { return {JavaKind::Object, std::move(className)}; }
    };

    struct JavaSignature
    {
        std::string Name;
        std::vector<JavaParam> Params;
        JavaKind Returns = JavaKind::Void;

        // "getLimits() -> Object", "init(Object android.app.Application, String) -> Void".
        std::string ToString() const;
    };

    using JavaBody = std::function<JavaValue(const JavaArgs& args)>;

    // A method of the Java side: its signature and what it does.
    struct JavaMethod
    {
        JavaSignature Signature;
        JavaBody Body;

        static JavaMethod Make(std::string name, std::vector<JavaParam> params, JavaKind returns, JavaBody body)
        {
            return {{std::move(name), std::move(params), returns}, std::move(body)};
        }
    };

    enum class JavaCallKind : std::uint8_t
    {
        Static,
        StaticField,
        Instance,
        Proxy,
    };

    // One call that crossed the bridge, as the call record keeps it.
    struct JavaCall
    {
        JavaCallKind Kind = JavaCallKind::Instance;
        std::string ClassName;
        std::string Member;
        JavaArgs Args;
        std::thread::id Thread;
    };
}
