#pragma once

#include "services/JsonRead.h"
#include "services/ProfileConfig.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Korvane::Orlath::Profile
{
    using SectionJson = nlohmann::ordered_json;

    // Reads the keys of one section file, each on its own: a key that is absent keeps the
    // section's value, one that cannot be read keeps it too and is noted as a problem, and
    // keys the section does not know are ignored.
    class SectionReader
    {
    public:
        explicit SectionReader(const SectionJson& object) : _object(object) {}

        // The value under key, or null when absent.
        const SectionJson* Find(std::string_view key) const;

        template <class T>
        void Integer(std::string_view key, T& target)
        {
            if (const SectionJson* value = Find(key))
            {
                if (auto number = Korvane::Utilities::JsonRead::ToInteger<T>(*value))
                    target = *number;
                else
                    Problem(std::string(key), "not an integer of its width");
            }
        }

        // An enumeration by its number.
        template <class E>
        void Enum(std::string_view key, E& target)
        {
            std::underlying_type_t<E> number = static_cast<std::underlying_type_t<E>>(target);
            Integer(key, number);
            target = static_cast<E>(number);
        }

        void Bool(std::string_view key, bool& target);

        void Problem(std::string key, std::string what)
        {
            _problems.push_back(std::move(key) + ": " + std::move(what));
        }
        const std::vector<std::string>& Problems() const { return _problems; }

    private:
        const SectionJson& _object;
        std::vector<std::string> _problems;
    };

    // A saved part of the profile: one JSON file named after the section.
    class ProfileSection
    {
    public:
        virtual ~ProfileSection() = default;

        // Fills a brand-new section.
        virtual void LoadFromConfig(const Configs::ProfileConfig& config) { (void)config; }
        // Runs after every load, of a read section or a new one.
        virtual void SectionLoaded(const Configs::ProfileConfig& config) { (void)config; }

        // The file's object, its keys in declaration order.
        virtual SectionJson Write() const = 0;
        virtual void Read(SectionReader& reader) = 0;
        // The file's text: Write() dumped with `indent` (-1: compact).
        virtual std::string Text(int indent) const;

        // Moved on by every change of the section's values, so that a revision's text is built
        // and written once.
        std::uint64_t Revision = 0;
    };
}
