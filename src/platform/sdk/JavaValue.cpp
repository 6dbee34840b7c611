/*
 * Stores one Java value in a variant and converts between it and C++ types. The factories set the
 * alternative, Kind() reads it back from the variant's index, and the As methods return the
 * content or throw when the kind differs. Null is a state of its own: reference accessors turn it
 * into an empty result, while the primitive ones reject it. ToString gives the text used in error
 * messages.
 */
#include "platform/sdk/JavaValue.h"

#include "platform/sdk/JavaInternals.h"
#include "platform/sdk/JavaObject.h"

#include <charconv>

namespace Platform
{
    std::string_view JavaKindName(JavaKind kind)
    {
        switch (kind)
        {
        case JavaKind::Void:
            return "void";
        case JavaKind::Null:
            return "null";
        case JavaKind::Bool:
            return "boolean";
        case JavaKind::Int:
            return "int";
        case JavaKind::Long:
            return "long";
        case JavaKind::Double:
            return "double";
        case JavaKind::String:
            return "String";
        case JavaKind::StringArray:
            return "String[]";
        case JavaKind::Object:
            return "Object";
        }
        // Reached only by a number outside the enumeration, as the switch covers the named kinds.
        return "unknown";
    }

    bool IsJavaReference(JavaKind kind)
    {
        // These are the kinds for which argument, result and field checks accept a null.
        return kind == JavaKind::String || kind == JavaKind::StringArray || kind == JavaKind::Object;
    }

    JavaValue JavaValue::Bool(bool value)
    {
        // A default value is null; the assignment then picks the alternative by the type of its
        // argument, so the parameter types of these factories decide the kind.
        JavaValue v;
        v._value = value;
        return v;
    }

    JavaValue JavaValue::Int(std::int32_t value)
    {
        JavaValue v;
        v._value = value;
        return v;
    }

    JavaValue JavaValue::Long(std::int64_t value)
    {
        JavaValue v;
        v._value = value;
        return v;
    }

    JavaValue JavaValue::Double(double value)
    {
        JavaValue v;
        v._value = value;
        return v;
    }

    JavaValue JavaValue::String(std::string value)
    {
        JavaValue v;
        v._value = std::move(value);
        return v;
    }

    JavaValue JavaValue::String(const std::optional<std::string>& value)
    {
        // An absent string becomes Null, not an empty string, so AsString gives back nullopt and
        // the two stay distinct.
        return value ? String(*value) : Null();
    }

    JavaValue JavaValue::StringArray(std::vector<std::string> value)
    {
        JavaValue v;
        v._value = std::move(value);
        return v;
    }

    JavaValue JavaValue::Object(const JavaObject& value)
    {
        JavaValue v;
        // A null handle leaves the value Null. Code that sees the kind Object can therefore rely
        // on an instance being there, as ToString does when it dereferences it.
        if (value._instance)
            v._value = value._instance;
        return v;
    }

    JavaKind JavaValue::Kind() const
    {
        // The cases follow the order of the variant's alternatives, so reordering or inserting one
        // there means changing these numbers too. Index 0 falls to the default and is Null.
        switch (_value.index())
        {
        case 1:
            return JavaKind::Bool;
        case 2:
            return JavaKind::Int;
        case 3:
            return JavaKind::Long;
        case 4:
            return JavaKind::Double;
        case 5:
            return JavaKind::String;
        case 6:
            return JavaKind::StringArray;
        case 7:
            return JavaKind::Object;
        default:
            return JavaKind::Null;
        }
    }

    namespace
    {
        // Marked noreturn so that the accessors below may end with this call without returning a
        // value.
        [[noreturn]] void WrongKind(const JavaValue& value, JavaKind wanted)
        {
            throw JavaException("Java value " + value.ToString() + " is not of kind " +
                                std::string(JavaKindName(wanted)));
        }
    }

    bool JavaValue::AsBool() const
    {
        if (auto* v = std::get_if<bool>(&_value))
            return *v;
        WrongKind(*this, JavaKind::Bool);
    }

    std::int32_t JavaValue::AsInt() const
    {
        if (auto* v = std::get_if<std::int32_t>(&_value))
            return *v;
        WrongKind(*this, JavaKind::Int);
    }

    std::int64_t JavaValue::AsLong() const
    {
        // No widening takes place: an Int value of 5 asked for as a long throws "Java value 5 is
        // not of kind long".
        if (auto* v = std::get_if<std::int64_t>(&_value))
            return *v;
        WrongKind(*this, JavaKind::Long);
    }

    double JavaValue::AsDouble() const
    {
        if (auto* v = std::get_if<double>(&_value))
            return *v;
        WrongKind(*this, JavaKind::Double);
    }

    std::optional<std::string> JavaValue::AsString() const
    {
        if (IsNull())
            return std::nullopt;
        if (auto* v = std::get_if<std::string>(&_value))
            return *v;
        WrongKind(*this, JavaKind::String);
    }

    std::vector<std::string> JavaValue::AsStringArray() const
    {
        // Null and an empty array give the same result here; a caller that must tell them apart
        // has to ask IsNull first.
        if (IsNull())
            return {};
        if (auto* v = std::get_if<std::vector<std::string>>(&_value))
            return *v;
        WrongKind(*this, JavaKind::StringArray);
    }

    JavaObject JavaValue::AsObject() const
    {
        if (IsNull())
            return {};
        if (auto* v = std::get_if<Instance>(&_value))
            return JavaObject(*v);
        WrongKind(*this, JavaKind::Object);
    }

    bool JavaValue::operator==(const JavaValue& other) const
    {
        // The kind counts as well as the content, so Int(1) and Long(1) differ. Objects are equal
        // only when they share one instance, whatever their class names.
        return _value == other._value;
    }

    std::string JavaValue::ToString() const
    {
        switch (Kind())
        {
        case JavaKind::Bool:
            return std::get<bool>(_value) ? "true" : "false";
        case JavaKind::Int:
            return std::to_string(std::get<std::int32_t>(_value));
        case JavaKind::Long:
            // The suffix tells a long from an int in messages: 5L against 5.
            return std::to_string(std::get<std::int64_t>(_value)) + "L";
        case JavaKind::Double:
        {
            char buffer[64];
            // Writes the shortest digits that read back as the same double, whatever the locale,
            // so 0.1 stays "0.1". No terminator is added, which is why the string is built up to
            // end.
            auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::get<double>(_value));
            return ec == std::errc() ? std::string(buffer, end) : "NaN";
        }
        case JavaKind::String:
            return "\"" + std::get<std::string>(_value) + "\"";
        case JavaKind::StringArray:
        {
            std::string text = "[";
            // A length above 1 means something already follows the bracket, so a and b give ["a",
            // "b"], and an empty first item still counts through its quotes.
            for (const auto& item : std::get<std::vector<std::string>>(_value))
                text += (text.size() > 1 ? ", \"" : "\"") + item + "\"";
            return text + "]";
        }
        case JavaKind::Object:
        {
            // Built from the class name and id without calling the object's own toString, so
            // describing a value records no call and runs no body.
            const auto& instance = *std::get<Instance>(_value);
            return instance.ClassName + "@" + std::to_string(instance.Id);
        }
        default:
            return "null";
        }
    }
}
