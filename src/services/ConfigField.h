#pragma once

#include "services/JsonRead.h"
#include "services/ValueRangeAttribute.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Korvane::Orlath::Configs
{
    class ConfigReader;

    // One property of a configuration class, in declaration order: its JSON key, the member it
    // reads into (or a reader of its own for records and collections), its editor slider range
    // and whether it is a key or secret that is never shown in the clear. Every class keeps one
    // table, `static const std::vector<ConfigField<C>>& Fields()`, that the JSON reader and the
    // live editor share.
    template <class C>
    struct ConfigField
    {
        using Json = nlohmann::json;
        using Custom = void (*)(C& target, const Json& value, ConfigReader& reader);
        using Member = std::variant<bool C::*, std::int16_t C::*, std::int32_t C::*, std::int64_t C::*,
                                    std::uint64_t C::*, float C::*, std::string C::*, Custom>;

        std::string_view Name;
        Member Target;
        std::optional<Utils::ValueRangeAttribute> Range = std::nullopt;
        bool Masked = false;

        // Numbers, bools and texts; the editor draws only these.
        bool IsSimple() const { return !std::holds_alternative<Custom>(Target); }
    };

    template <class C>
    const ConfigField<C>* FindField(std::string_view name)
    {
        for (const auto& field : C::Fields())
            if (field.Name == name)
                return &field;
        return nullptr;
    }

    // Reads game-configuration JSON into existing objects: an absent key keeps its value, a key
    // that matches no property is ignored, and a value that does not fit its property is an
    // error (SerializationException) naming the key's path ("Levels[0].Columns").
    class ConfigReader
    {
    public:
        using Json = nlohmann::json;

        // Enters a key or an index of the path while it lives.
        class Scope
        {
        public:
            Scope(ConfigReader& reader, std::string_view key) : _reader(reader) { _reader._path.emplace_back(key); }
            Scope(ConfigReader& reader, std::size_t index) : _reader(reader)
            {
                _reader._path.push_back("[" + std::to_string(index) + "]");
            }
            Scope(const Scope&) = delete;
            Scope& operator=(const Scope&) = delete;
            ~Scope() { _reader._path.pop_back(); }

        private:
            ConfigReader& _reader;
        };

        template <class C>
        void ReadObject(C& target, const Json& value)
        {
            if (!value.is_object())
                Fail("expected an object, found " + std::string(value.type_name()));
            for (auto it = value.begin(); it != value.end(); ++it)
            {
                const ConfigField<C>* field = FindField<C>(it.key());
                if (field == nullptr)
                    continue;
                Scope scope(*this, it.key());
                const Json& item = it.value();
                std::visit([&](auto member) { ReadMember(target, member, item); }, field->Target);
            }
        }

        // Every element of an array, each inside its index.
        template <class Each>
        void ReadArray(const Json& value, Each&& each)
        {
            if (!value.is_array())
                Fail("expected an array, found " + std::string(value.type_name()));
            for (std::size_t i = 0; i < value.size(); ++i)
            {
                Scope scope(*this, i);
                each(value[i]);
            }
        }

        template <class T>
        T Integer(const Json& value)
        {
            if (auto number = Korvane::Utilities::JsonRead::ToInteger<T>(value))
                return *number;
            if (!value.is_number())
                Fail("expected an integer, found " + std::string(value.type_name()));
            Fail(Describe(value) + " doesn't fit " + IntegerName<T>());
        }

        float Float(const Json& value);
        bool Bool(const Json& value);
        // Null reads as the empty text.
        std::string Text(const Json& value);

        template <class E>
        E Enum(const Json& value)
        {
            if (auto member = Korvane::Utilities::JsonRead::ToEnum<E>(value))
                return *member;
            Fail(Describe(value) + " is no member of the enumeration");
        }

        // A number or a short text as written, else the kind of value.
        static std::string Describe(const Json& value);

        // The path of the key being read.
        std::string Path() const;
        [[noreturn]] void Fail(std::string_view message) const;

    private:
        template <class T>
        static std::string IntegerName()
        {
            return std::string(std::is_signed_v<T> ? "a " : "an unsigned ") + std::to_string(sizeof(T) * 8) +
                   "-bit integer";
        }

        template <class C>
        void ReadMember(C& target, bool C::*member, const Json& value)
        {
            target.*member = Bool(value);
        }
        template <class C, class T>
        requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) void ReadMember(C& target, T C::*member,
                                                                                    const Json& value)
        {
            target.*member = Integer<T>(value);
        }
        template <class C>
        void ReadMember(C& target, float C::*member, const Json& value)
        {
            target.*member = Float(value);
        }
        template <class C>
        void ReadMember(C& target, std::string C::*member, const Json& value)
        {
            target.*member = Text(value);
        }
        template <class C>
        void ReadMember(C& target, typename ConfigField<C>::Custom read, const Json& value)
        {
            read(target, value, *this);
        }

        std::vector<std::string> _path;
    };
}
