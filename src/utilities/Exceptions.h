#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

namespace Korvane::Utilities
{
    // The error kinds the game raises. what() is the message as the caller gave it, except
    // for the argument errors, which append the parameter (and the value) like the usual
    // runtime does.

    class ArgumentException : public std::invalid_argument
    {
    public:
        explicit ArgumentException(const std::string& message, std::string paramName = {})
            : std::invalid_argument(paramName.empty() ? message : message + " (Parameter '" + paramName + "')"),
              _paramName(std::move(paramName))
        {
        }

        const std::string& ParamName() const noexcept { return _paramName; }

    private:
        std::string _paramName;
    };

    class ArgumentNullException : public ArgumentException
    {
    public:
        explicit ArgumentNullException(std::string paramName)
            : ArgumentException("Value cannot be null.", std::move(paramName))
        {
        }
    };

    class ArgumentOutOfRangeException : public std::out_of_range
    {
    public:
        ArgumentOutOfRangeException(
            std::string paramName, std::int64_t actualValue,
            const std::string& message = "Specified argument was out of the range of valid values.")
            : std::out_of_range(message + " (Parameter '" + paramName + "')\nActual value was " +
                                std::to_string(actualValue) + "."),
              _paramName(std::move(paramName)), _actualValue(actualValue)
        {
        }

        // Without a value; with an empty parameter name what() is the message alone.
        ArgumentOutOfRangeException(std::string paramName, const std::string& message)
            : std::out_of_range(paramName.empty() ? message : message + " (Parameter '" + paramName + "')"),
              _paramName(std::move(paramName)), _actualValue(0)
        {
        }

        const std::string& ParamName() const noexcept { return _paramName; }
        std::int64_t ActualValue() const noexcept { return _actualValue; }

    private:
        std::string _paramName;
        std::int64_t _actualValue;
    };

    // An index or coordinate outside a container.
    class OutOfRangeException : public std::out_of_range
    {
    public:
        explicit OutOfRangeException(const std::string& message = "Index was outside the bounds of the array.")
            : std::out_of_range(message)
        {
        }
    };

    class InvalidOperationException : public std::logic_error
    {
    public:
        explicit InvalidOperationException(const std::string& message) : std::logic_error(message) {}
    };

    class KeyNotFoundException : public std::out_of_range
    {
    public:
        explicit KeyNotFoundException(const std::string& message) : std::out_of_range(message) {}
    };

    class NotSupportedException : public std::logic_error
    {
    public:
        explicit NotSupportedException(const std::string& message) : std::logic_error(message) {}
    };

    // A stored record that cannot be read as the type asked for.
    class SerializationException : public std::runtime_error
    {
    public:
        explicit SerializationException(const std::string& message) : std::runtime_error(message) {}
    };
}
