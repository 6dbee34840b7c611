/*
 * Turns single JSON values into floats, booleans and texts for the configuration, and stops at the
 * first value of the wrong kind. Each conversion reports through Fail, which puts the position
 * built from _path in front of the message; the conversions rely on Fail not returning.
 */
#include "services/ConfigField.h"

namespace Korvane::Orlath::Configs
{
    float ConfigReader::Float(const Json& value)
    {
        if (auto number = Korvane::Utilities::JsonRead::ToFloat(value))
            return *number;
        if (!value.is_number())
            Fail("expected a number, found " + std::string(value.type_name()));
        Fail(Describe(value) + " doesn't fit a float");
    }

    bool ConfigReader::Bool(const Json& value)
    {
        if (!value.is_boolean())
            Fail("expected true or false, found " + std::string(value.type_name()));
        return value.get<bool>();
    }

    std::string ConfigReader::Text(const Json& value)
    {
        // A null counts as an empty text, while Float and Bool refuse it.
        if (value.is_null())
            return {};
        if (!value.is_string())
            Fail("expected a text, found " + std::string(value.type_name()));
        return value.get<std::string>();
    }

    std::string ConfigReader::Describe(const Json& value)
    {
        if (value.is_number())
            return value.dump();
        if (value.is_string())
        {
            const auto& text = value.get_ref<const std::string&>();
            const auto replace = Json::error_handler_t::replace;
            if (text.size() <= 40)
                return Json(text).dump(-1, ' ', false, replace);
            // The cut is by bytes and can split a UTF-8 character; the replace handler keeps dump
            // from throwing on the broken tail.
            return Json(text.substr(0, 40)).dump(-1, ' ', false, replace) + "...";
        }
        return std::string(value.type_name());
    }

    std::string ConfigReader::Path() const
    {
        std::string path;
        for (const auto& part : _path)
        {
            // An index part joins without a dot: "levels", "[2]", "rows" give "levels[2].rows".
            if (!path.empty() && part.front() != '[')
                path += '.';
            path += part;
        }
        return path;
    }

    void ConfigReader::Fail(std::string_view message) const
    {
        Korvane::Utilities::JsonRead::Fail(Path(), message);
    }
}
