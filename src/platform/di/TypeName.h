#pragma once

#include <string>
#include <typeinfo>

namespace Platform
{
    // The readable name of a type ("Korvane::Orlath::ConfigService").
    std::string TypeName(const std::type_info& type);

    template <class T>
    std::string TypeName()
    {
        return TypeName(typeid(T));
    }
}
