#include "platform/sdk/JavaObject.h"

#include "platform/sdk/JavaEnvironment.h"
#include "platform/sdk/JavaInternals.h"

namespace Platform
{
    namespace
    {
        [[noreturn]] void NullCall(std::string_view method)
        {
            throw JavaException("Attempt to call '" + std::string(method) + "' on a null Java object");
        }
    }

    JavaObject JavaObject::FromProxy(std::shared_ptr<JavaProxy> proxy)
    {
        // Tested first because the interface name is read from the proxy below.
        if (!proxy)
            throw JavaException("A Java proxy must not be null");
        auto environment = JavaEnvironment::Current();
        if (!environment)
            throw JavaException("No Java environment is set");
        auto data = environment->FindClass(proxy->JavaInterface());
        // An ordinary class of that name is refused too, as it has no interface methods to check
        // calls against.
        if (!data || !data->IsInterface)
            throw JavaException("Java interface not found: " + proxy->JavaInterface());
        auto instance = std::make_shared<JavaInstance>();
        instance->ClassName = proxy->JavaInterface();
        instance->Id = NextJavaObjectId();
        // The methods are copied, so redefining the interface later does not change what this
        // object accepts.
        instance->ProxyMethods = data->InterfaceMethods;
        // Moved last, after the interface name has been read; the object now shares ownership of
        // the proxy and keeps it alive.
        instance->Proxy = std::move(proxy);
        instance->Log = data->Log;
        return JavaObject(std::move(instance));
    }

    const std::string& JavaObject::ClassName() const
    {
        if (!_instance)
            NullCall("getClass");
        return _instance->ClassName;
    }

    JavaValue JavaObject::Call(JavaKind returns, std::string_view method, const JavaArgs& args) const
    {
        if (!_instance)
            NullCall(method);
        const auto& instance = *_instance;
        // For a proxy the interface's signatures decide what may be called, so Invoke is not
        // reached with a name, result kind or arguments the interface lacks. Without a match
        // control goes on to the toString fallback, since a proxy's own Methods list is empty.
        if (instance.Proxy)
        {
            for (const auto& signature : instance.ProxyMethods)
            {
                if (!SignatureFits(signature, returns, method, args))
                    continue;
                Record(instance.Log, JavaCallKind::Proxy, instance.ClassName, method, args);
                auto result = instance.Proxy->Invoke(method, args);
                CheckResult(signature, instance.ClassName, result);
                return result;
            }
        }
        for (const auto& candidate : instance.Methods)
        {
            if (!SignatureFits(candidate.Signature, returns, method, args))
                continue;
            Record(instance.Log, JavaCallKind::Instance, instance.ClassName, method, args);
            auto result = candidate.Body(args);
            CheckResult(candidate.Signature, instance.ClassName, result);
            return result;
        }
        // Reached only when no declared toString matched. An object of class Foo with id 7 answers
        // "Foo@7", and this built-in answer is not recorded.
        if (method == "toString" && returns == JavaKind::String && args.empty())
            return JavaValue::String(instance.ClassName + "@" + std::to_string(instance.Id));
        throw JavaException("No method '" + DescribeCall(returns, method, args) + "' on " + instance.ClassName);
    }

    void JavaObject::CallVoid(std::string_view method, const JavaArgs& args) const
    {
        Call(JavaKind::Void, method, args);
    }

    bool JavaObject::CallBool(std::string_view method, const JavaArgs& args) const
    {
        return Call(JavaKind::Bool, method, args).AsBool();
    }

    std::int32_t JavaObject::CallInt(std::string_view method, const JavaArgs& args) const
    {
        return Call(JavaKind::Int, method, args).AsInt();
    }

    std::int64_t JavaObject::CallLong(std::string_view method, const JavaArgs& args) const
    {
        return Call(JavaKind::Long, method, args).AsLong();
    }

    double JavaObject::CallDouble(std::string_view method, const JavaArgs& args) const
    {
        return Call(JavaKind::Double, method, args).AsDouble();
    }

    std::optional<std::string> JavaObject::CallString(std::string_view method, const JavaArgs& args) const
    {
        return Call(JavaKind::String, method, args).AsString();
    }

    JavaObject JavaObject::CallObject(std::string_view method, const JavaArgs& args) const
    {
        return Call(JavaKind::Object, method, args).AsObject();
    }

    std::string JavaObject::ToString() const
    {
        // A toString method may itself answer null, which becomes the text "null"; a null handle
        // throws instead.
        return CallString("toString").value_or("null");
    }
}
