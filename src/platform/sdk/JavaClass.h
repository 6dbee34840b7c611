#pragma once

#include "platform/sdk/JavaObject.h"

#include <memory>
#include <string>
#include <string_view>

namespace Platform
{
    struct JavaClassData;

    // A handle to a Java class found by name in the current environment, with its static
    // methods and fields.
    class JavaClass
    {
    public:
        // Throws JavaException when the class is not defined (or no environment is set).
        static JavaClass Find(std::string_view name);

        const std::string& Name() const;

        JavaValue CallStatic(JavaKind returns, std::string_view method, const JavaArgs& args = {}) const;
        JavaObject CallStaticObject(std::string_view method, const JavaArgs& args = {}) const;

        // A static field, which must hold a value of the given kind (a null fits a reference).
        JavaValue GetStatic(JavaKind kind, std::string_view field) const;
        JavaObject GetStaticObject(std::string_view field) const;

    private:
        explicit JavaClass(std::shared_ptr<const JavaClassData> data) : _data(std::move(data)) {}

        std::shared_ptr<const JavaClassData> _data;
    };
}
