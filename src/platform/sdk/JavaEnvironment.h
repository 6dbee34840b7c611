#pragma once

#include "platform/sdk/JavaMethod.h"
#include "platform/sdk/JavaObject.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform
{
    struct JavaClassData;
    class JavaCallLog;

    // The Java side as the bridge sees it: classes and interfaces by name, the objects they
    // hand out, and a record of every call that crossed. One environment is current for the
    // process; on the desktop a stand-in fills it.
    class JavaEnvironment
    {
    public:
        JavaEnvironment();
        ~JavaEnvironment();
        JavaEnvironment(const JavaEnvironment&) = delete;
        JavaEnvironment& operator=(const JavaEnvironment&) = delete;

        static std::shared_ptr<JavaEnvironment> Current();
        static void SetCurrent(std::shared_ptr<JavaEnvironment> environment);

        // Defines (or redefines) a class with its static methods and fields.
        void DefineClass(std::string name, std::vector<JavaMethod> staticMethods,
                         std::vector<std::pair<std::string, JavaValue>> staticFields = {});
        void DefineInterface(std::string name, std::vector<JavaSignature> methods);
        bool HasClass(std::string_view name) const;

        // A new object of the Java side with its own methods.
        JavaObject NewObject(std::string className, std::vector<JavaMethod> methods);

        std::vector<JavaCall> Calls() const;
        // The calls of one member (method or field) in the order they were made.
        std::vector<JavaCall> CallsOf(std::string_view member) const;
        void ClearCalls();

    private:
        friend class JavaClass;
        friend class JavaObject;

        std::shared_ptr<const JavaClassData> FindClass(std::string_view name) const;

        mutable std::mutex _mutex;
        std::map<std::string, std::shared_ptr<const JavaClassData>, std::less<>> _classes;
        std::shared_ptr<JavaCallLog> _log;
    };
}
