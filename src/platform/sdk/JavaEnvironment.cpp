/*
 * Holds the process-wide current environment, its table of classes and the log of calls made
 * through them, along with the matching and checking helpers that class and object handles share.
 * A call is matched by SignatureFits, logged by Record, run by the handle and then verified by
 * CheckResult. The class table and the log have separate mutexes, and method bodies run under
 * neither, so a body may call back into the bridge. Classes, interfaces and objects hold the log
 * weakly; the environment owns it.
 */
#include "platform/sdk/JavaEnvironment.h"

#include "platform/sdk/JavaInternals.h"

#include <atomic>

namespace Platform
{
    void JavaCallLog::Add(JavaCall call)
    {
        std::lock_guard lock(_mutex);
        _calls.push_back(std::move(call));
    }

    std::vector<JavaCall> JavaCallLog::All() const
    {
        std::lock_guard lock(_mutex);
        return _calls;
    }

    void JavaCallLog::Clear()
    {
        std::lock_guard lock(_mutex);
        _calls.clear();
    }

    std::uint64_t NextJavaObjectId()
    {
        // Ids start at 1 and are shared by plain objects and proxies across environments; the
        // atomic keeps them distinct when threads create objects at once.
        static std::atomic<std::uint64_t> next{1};
        return next++;
    }

    bool ArgumentFits(const JavaParam& param, const JavaValue& arg)
    {
        // Null carries no type of its own, so it is settled before the kinds are compared: it fits
        // a String parameter but not an int one.
        if (arg.IsNull())
            return IsJavaReference(param.Kind);
        if (arg.Kind() != param.Kind)
            return false;
        // The names must be equal; a subclass name does not match, since the bridge knows no
        // inheritance. An empty class name accepts an object of any class.
        if (param.Kind == JavaKind::Object && !param.ClassName.empty())
            return arg.AsObject().ClassName() == param.ClassName;
        return true;
    }

    bool SignatureFits(const JavaSignature& signature, JavaKind returns, std::string_view name, const JavaArgs& args)
    {
        // The counts are compared first because the loop below indexes Params by the position in
        // args.
        if (signature.Name != name || signature.Returns != returns || signature.Params.size() != args.size())
            return false;
        for (std::size_t i = 0; i < args.size(); ++i)
            if (!ArgumentFits(signature.Params[i], args[i]))
                return false;
        return true;
    }

    std::string DescribeCall(JavaKind returns, std::string_view name, const JavaArgs& args)
    {
        std::string text(name);
        text += "(";
        for (std::size_t i = 0; i < args.size(); ++i)
        {
            if (i > 0)
                text += ", ";
            // A null object argument has the kind Null, not Object, so it prints as "null" and
            // ClassName is not called through a null handle.
            text += args[i].Kind() == JavaKind::Object ? "Object " + args[i].AsObject().ClassName()
                                                       : std::string(JavaKindName(args[i].Kind()));
        }
        return text + ") -> " + std::string(JavaKindName(returns));
    }

    std::string JavaSignature::ToString() const
    {
        std::string text = Name + "(";
        for (std::size_t i = 0; i < Params.size(); ++i)
        {
            if (i > 0)
                text += ", ";
            text += JavaKindName(Params[i].Kind);
            if (!Params[i].ClassName.empty())
                text += " " + Params[i].ClassName;
        }
        return text + ") -> " + std::string(JavaKindName(Returns));
    }

    void CheckResult(const JavaSignature& signature, const std::string& className, const JavaValue& result)
    {
        // A void method must answer a null value. Otherwise the kind must match exactly, with null
        // also allowed for references: a method declared long that answers an int is refused.
        bool fits = signature.Returns == JavaKind::Void
                        ? result.IsNull()
                        : result.Kind() == signature.Returns || (result.IsNull() && IsJavaReference(signature.Returns));
        if (!fits)
            throw JavaException("'" + className + "." + signature.ToString() + "' answered " + result.ToString());
    }

    void Record(const std::weak_ptr<JavaCallLog>& log, JavaCallKind kind, const std::string& className,
                std::string_view member, const JavaArgs& args)
    {
        // Once the environment that owned the log is gone the lock yields nothing, and the call
        // goes on unrecorded.
        if (auto target = log.lock())
            target->Add({kind, className, std::string(member), args, std::this_thread::get_id()});
    }

    namespace
    {
        struct CurrentEnvironment
        {
            std::mutex mutex;
            std::shared_ptr<JavaEnvironment> environment;
        };

        CurrentEnvironment& Global()
        {
            static CurrentEnvironment global;
            return global;
        }
    }

    JavaEnvironment::JavaEnvironment() : _log(std::make_shared<JavaCallLog>())
    {
    }

    JavaEnvironment::~JavaEnvironment() = default;

    std::shared_ptr<JavaEnvironment> JavaEnvironment::Current()
    {
        auto& global = Global();
        std::lock_guard lock(global.mutex);
        return global.environment;
    }

    void JavaEnvironment::SetCurrent(std::shared_ptr<JavaEnvironment> environment)
    {
        auto& global = Global();
        // Declared outside the locked scope so that the previous environment is released after the
        // mutex. Its destruction may run destructors of captured objects, and one that called
        // Current() under this non-recursive mutex would deadlock.
        std::shared_ptr<JavaEnvironment> old;
        {
            std::lock_guard lock(global.mutex);
            old = std::exchange(global.environment, std::move(environment));
        }
    }

    void JavaEnvironment::DefineClass(std::string name, std::vector<JavaMethod> staticMethods,
                                      std::vector<std::pair<std::string, JavaValue>> staticFields)
    {
        auto data = std::make_shared<JavaClassData>();
        // Copied, not moved, because the name is still needed as the map key below.
        data->Name = name;
        data->StaticMethods = std::move(staticMethods);
        data->StaticFields = std::move(staticFields);
        data->Log = _log;
        std::lock_guard lock(_mutex);
        _classes[std::move(name)] = std::move(data);
    }

    void JavaEnvironment::DefineInterface(std::string name, std::vector<JavaSignature> methods)
    {
        auto data = std::make_shared<JavaClassData>();
        data->Name = name;
        data->IsInterface = true;
        data->InterfaceMethods = std::move(methods);
        data->Log = _log;
        std::lock_guard lock(_mutex);
        _classes[std::move(name)] = std::move(data);
    }

    bool JavaEnvironment::HasClass(std::string_view name) const
    {
        return FindClass(name) != nullptr;
    }

    std::shared_ptr<const JavaClassData> JavaEnvironment::FindClass(std::string_view name) const
    {
        std::lock_guard lock(_mutex);
        auto found = _classes.find(name);
        // The shared pointer is copied under the lock, so the caller's data stays valid if another
        // thread redefines the class.
        return found == _classes.end() ? nullptr : found->second;
    }

    JavaObject JavaEnvironment::NewObject(std::string className, std::vector<JavaMethod> methods)
    {
        auto instance = std::make_shared<JavaInstance>();
        instance->ClassName = std::move(className);
        instance->Id = NextJavaObjectId();
        instance->Methods = std::move(methods);
        instance->Log = _log;
        return JavaObject(std::move(instance));
    }

    std::vector<JavaCall> JavaEnvironment::Calls() const
    {
        return _log->All();
    }

    std::vector<JavaCall> JavaEnvironment::CallsOf(std::string_view member) const
    {
        std::vector<JavaCall> calls;
        // All() returns a copy, so moving entries out of it leaves the log itself untouched.
        for (auto& call : _log->All())
            if (call.Member == member)
                calls.push_back(std::move(call));
        return calls;
    }

    void JavaEnvironment::ClearCalls()
    {
        _log->Clear();
    }
}
