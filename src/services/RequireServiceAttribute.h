#pragma once

#include "platform/di/DiContainer.h"
#include "platform/di/TypeName.h"

#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace Korvane::Utilities::Services
{
    class Service;

    // "Korvane::Orlath::ConfigService" -> "ConfigService"; template arguments keep their own
    // qualifiers.
    std::string ShortTypeName(std::string_view qualified);

    // One service that a service class needs: loaded before it, found in the container by type
    // when the container initialises the service.
    class RequireServiceAttribute
    {
    public:
        using Resolver = Service* (*)(Platform::DiContainer&);

        template <class T>
        static RequireServiceAttribute Of()
        {
            return RequireServiceAttribute(typeid(T), ShortTypeName(Platform::TypeName<T>()), &ResolveAs<T>);
        }

        const std::type_index& ServiceType() const { return _type; }
        // The type's short name, as the log lines give it.
        const std::string& ServiceName() const { return _name; }
        // What the container holds under the type, when that is a service; null otherwise.
        // Throws what the container throws (an ambiguous binding).
        Service* Resolve(Platform::DiContainer& container) const { return _resolve(container); }

    private:
        RequireServiceAttribute(std::type_index type, std::string name, Resolver resolve)
            : _type(type), _name(std::move(name)), _resolve(resolve)
        {
        }

        template <class T>
        static Service* ResolveAs(Platform::DiContainer& container)
        {
            T* found = container.TryResolve<T>();
            if constexpr (std::derived_from<T, Service>)
                return found;
            else if constexpr (std::is_polymorphic_v<T>)
                return dynamic_cast<Service*>(found);
            else
                return nullptr;
        }

        std::type_index _type;
        std::string _name;
        Resolver _resolve;
    };

    // The list a service class returns from RequiredServices(): its own requirements in
    // declaration order, then those it inherits.
    //     std::vector<RequireServiceAttribute> RequiredServices() const override
    //     {
    //         return RequireServices<AppService, ConfigService>();
    //     }
    template <class... T>
    std::vector<RequireServiceAttribute> RequireServices(std::vector<RequireServiceAttribute> inherited = {})
    {
        std::vector<RequireServiceAttribute> all{RequireServiceAttribute::Of<T>()...};
        all.insert(all.end(), inherited.begin(), inherited.end());
        return all;
    }
}
