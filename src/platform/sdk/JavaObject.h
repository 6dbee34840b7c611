#pragma once

#include "platform/sdk/JavaValue.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform
{
    class JavaInstance;
    class JavaProxy;

    // A handle to an object of the Java side, possibly null. Methods are called by name with
    // the kind of their result; a method is found by name, result kind and argument kinds.
    // Calling through a null handle, an unknown method or the wrong kinds throws JavaException.
    class JavaObject
    {
    public:
        JavaObject() = default;

        // The Java object that stands for a proxy of ours (its interface must be defined).
        static JavaObject FromProxy(std::shared_ptr<JavaProxy> proxy);

        bool IsNull() const { return _instance == nullptr; }
        explicit operator bool() const { return !IsNull(); }

        const std::string& ClassName() const;

        JavaValue Call(JavaKind returns, std::string_view method, const JavaArgs& args = {}) const;
        void CallVoid(std::string_view method, const JavaArgs& args = {}) const;
        bool CallBool(std::string_view method, const JavaArgs& args = {}) const;
        std::int32_t CallInt(std::string_view method, const JavaArgs& args = {}) const;
        std::int64_t CallLong(std::string_view method, const JavaArgs& args = {}) const;
        double CallDouble(std::string_view method, const JavaArgs& args = {}) const;
        std::optional<std::string> CallString(std::string_view method, const JavaArgs& args = {}) const;
        JavaObject CallObject(std::string_view method, const JavaArgs& args = {}) const;

        // The object's "toString" when it has one, else "class@id".
        std::string ToString() const;

        bool operator==(const JavaObject& other) const { return _instance == other._instance; }

    private:
        friend class JavaValue;
        friend class JavaEnvironment;
        explicit JavaObject(std::shared_ptr<JavaInstance> instance) : _instance(std::move(instance)) {}

        std::shared_ptr<JavaInstance> _instance;
    };
}
