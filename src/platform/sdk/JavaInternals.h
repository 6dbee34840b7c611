#pragma once

// The bridge's own bookkeeping, shared by its .cpp files only.

#include "platform/sdk/JavaMethod.h"
#include "platform/sdk/JavaProxy.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Platform
{
    class JavaCallLog
    {
    public:
        void Add(JavaCall call);
        std::vector<JavaCall> All() const;
        void Clear();

    private:
        mutable std::mutex _mutex;
        std::vector<JavaCall> _calls;
    };

    class JavaInstance
    {
    public:
        std::string ClassName;
        std::uint64_t Id = 0;
        std::vector<JavaMethod> Methods;
        // Set for the object that stands for a proxy: its interface's methods and the proxy.
        std::vector<JavaSignature> ProxyMethods;
        std::shared_ptr<JavaProxy> Proxy;
        // Weak, so that a recorded call holding this object never keeps the log alive.
        std::weak_ptr<JavaCallLog> Log;
    };

    struct JavaClassData
    {
        std::string Name;
        bool IsInterface = false;
        std::vector<JavaMethod> StaticMethods;
        std::vector<std::pair<std::string, JavaValue>> StaticFields;
        std::vector<JavaSignature> InterfaceMethods;
        std::weak_ptr<JavaCallLog> Log;
    };

    std::uint64_t NextJavaObjectId();

    bool ArgumentFits(const JavaParam& param, const JavaValue& arg);
    bool SignatureFits(const JavaSignature& signature, JavaKind returns, std::string_view name, const JavaArgs& args);
    // "getName(String, int) -> String" for a call that found no method.
    std::string DescribeCall(JavaKind returns, std::string_view name, const JavaArgs& args);
    // Throws when a body answered a value of another kind than its signature declares.
    void CheckResult(const JavaSignature& signature, const std::string& className, const JavaValue& result);
    void Record(const std::weak_ptr<JavaCallLog>& log, JavaCallKind kind, const std::string& className,
                std::string_view member, const JavaArgs& args);
}
