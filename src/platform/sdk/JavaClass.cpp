/*
 * Finds a class in the current environment and serves static calls and field reads from its data.
 * A call takes the first method whose signature fits, is recorded, runs the body and has its
 * result checked; the object variants take the same path and then unwrap the value. The handle
 * shares ownership of the data, so it keeps the definition it found even if the class is redefined
 * later.
 */
#include "platform/sdk/JavaClass.h"

#include "platform/sdk/JavaEnvironment.h"
#include "platform/sdk/JavaInternals.h"

namespace Platform
{
    JavaClass JavaClass::Find(std::string_view name)
    {
        auto environment = JavaEnvironment::Current();
        if (!environment)
            throw JavaException("No Java environment is set");
        auto data = environment->FindClass(name);
        if (!data)
            throw JavaException("Java class not found: " + std::string(name));
        return JavaClass(std::move(data));
    }

    const std::string& JavaClass::Name() const
    {
        return _data->Name;
    }

    JavaValue JavaClass::CallStatic(JavaKind returns, std::string_view method, const JavaArgs& args) const
    {
        for (const auto& candidate : _data->StaticMethods)
        {
            if (!SignatureFits(candidate.Signature, returns, method, args))
                continue;
            // Recorded before the body runs, so a call whose body throws is still logged, and
            // calls made from within the body come after it.
            Record(_data->Log, JavaCallKind::Static, _data->Name, method, args);
            auto result = candidate.Body(args);
            CheckResult(candidate.Signature, _data->Name, result);
            return result;
        }
        throw JavaException("No static method '" + DescribeCall(returns, method, args) + "' on " + _data->Name);
    }

    JavaObject JavaClass::CallStaticObject(std::string_view method, const JavaArgs& args) const
    {
        return CallStatic(JavaKind::Object, method, args).AsObject();
    }

    JavaValue JavaClass::GetStatic(JavaKind kind, std::string_view field) const
    {
        for (const auto& [name, value] : _data->StaticFields)
        {
            if (name != field)
                continue;
            // A stored null has the kind Null, so it passes when a String, String[] or Object is
            // asked for but not for an int.
            if (value.Kind() != kind && !(value.IsNull() && IsJavaReference(kind)))
                throw JavaException("Static field " + _data->Name + "." + name + " is not of kind " +
                                    std::string(JavaKindName(kind)));
            Record(_data->Log, JavaCallKind::StaticField, _data->Name, field, {});
            return value;
        }
        throw JavaException("No static field '" + std::string(field) + "' on " + _data->Name);
    }

    JavaObject JavaClass::GetStaticObject(std::string_view field) const
    {
        return GetStatic(JavaKind::Object, field).AsObject();
    }
}
