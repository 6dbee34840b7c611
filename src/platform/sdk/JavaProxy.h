#pragma once

#include "platform/sdk/JavaValue.h"

#include <string>
#include <string_view>

namespace Platform
{
    // Our implementation of a Java interface. The Java side calls it through the object that
    // JavaObject::FromProxy makes, possibly on a thread of its own; the bridge checks each call
    // against the interface's methods before Invoke runs.
    class JavaProxy
    {
    public:
        explicit JavaProxy(std::string javaInterface) : _javaInterface(std::move(javaInterface)) {}
        virtual ~JavaProxy() = default;

        const std::string& JavaInterface() const { return _javaInterface; }

        virtual JavaValue Invoke(std::string_view method, const JavaArgs& args) = 0;

    private:
        std::string _javaInterface;
    };
}
