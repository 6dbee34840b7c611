/*
 * Supplies key lookup and bool reading for section files, and the default text of a section.
 */
#include "services/ProfileSection.h"

namespace Korvane::Orlath::Profile
{
    const SectionJson* SectionReader::Find(std::string_view key) const
    {
        const auto it = _object.find(key);
        return it == _object.end() ? nullptr : &*it;
    }

    void SectionReader::Bool(std::string_view key, bool& target)
    {
        if (const SectionJson* value = Find(key))
        {
            if (value->is_boolean())
                target = value->get<bool>();
            else
                Problem(std::string(key), "not true or false");
        }
    }

    std::string ProfileSection::Text(int indent) const
    {
        // Invalid UTF-8 in a string becomes U+FFFD; the strict handler would throw and the section
        // would get no text.
        return Write().dump(indent, ' ', false, SectionJson::error_handler_t::replace);
    }
}
