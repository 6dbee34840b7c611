#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Platform
{
    class JavaInstance;

    // An error raised by the Java side or by the bridge itself: an unknown class, method or
    // field, arguments of the wrong kinds, a call on a null object.
    class JavaException : public std::runtime_error
    {
    public:
        explicit JavaException(const std::string& message) : std::runtime_error(message) {}
    };

    // The kinds of value that cross the bridge. Void is a return kind only.
    enum class JavaKind : std::uint8_t
    {
        Void,
        Null,
        Bool,
        Int,
        Long,
        Double,
        String,
        StringArray,
        Object,
    };

    std::string_view JavaKindName(JavaKind kind);

    // True for the kinds that are references on the Java side (a null may stand for them).
    bool IsJavaReference(JavaKind kind);

    class JavaObject;

    // One value passed to or returned from the Java side.
    class JavaValue
    {
    public:
        JavaValue() = default;

        static JavaValue Null() { return {}; }
        static JavaValue Bool(bool value);
        static JavaValue Int(std::int32_t value);
        static JavaValue Long(std::int64_t value);
        static JavaValue Double(double value);
        static JavaValue String(std::string value);
        static JavaValue String(const char* value) { return String(std::string(value)); }
        static JavaValue String(const std::optional<std::string>& value);
        static JavaValue StringArray(std::vector<std::string> value);
        static JavaValue Object(const JavaObject& value);

        JavaKind Kind() const;
        bool IsNull() const { return Kind() == JavaKind::Null; }

        // Each accessor throws JavaException when the value is of another kind.
        bool AsBool() const;
        std::int32_t AsInt() const;
        std::int64_t AsLong() const;
        double AsDouble() const;
        // A string, or nothing for null.
        std::optional<std::string> AsString() const;
        std::vector<std::string> AsStringArray() const;
        // An object, or a null handle for null.
        JavaObject AsObject() const;

        // Objects compare by identity, everything else by value.
        bool operator==(const JavaValue& other) const;

        // For messages and call records: null, true, 5, 5L, 1.5, "text", ["a"], class@id.
        std::string ToString() const;

    private:
        using Instance = std::shared_ptr<JavaInstance>;
        std::variant<std::monostate, bool, std::int32_t, std::int64_t, double, std::string, std::vector<std::string>,
                     Instance>
            _value;
    };

    using JavaArgs = std::vector<JavaValue>;
}
