/*
 * Gives each event class one shared name and stores an event's text parameters. Names sit in a
 * static map keyed by type, guarded by one mutex, so every event of a class returns a reference to
 * the same string. NameAs() looks the name up during construction and Name() then reads the stored
 * pointer.
 */
#include "services/AnalyticsEvent.h"

#include "platform/di/TypeName.h"

namespace Korvane::Utilities::Events
{
    std::mutex AnalyticsEvent::_namesMutex;
    std::map<std::type_index, std::string> AnalyticsEvent::_eventNames;

    namespace
    {
        // "Korvane::Orlath::Analytics::Events::MagnetUsedEvent" -> "MagnetUsedEvent".
        std::string SimpleName(const std::type_info& type)
        {
            std::string name = Platform::TypeName(type);
            const auto template_start = name.find('<');
            const auto scope = name.rfind("::", template_start);
            return scope == std::string::npos ? name : name.substr(scope + 2);
        }
    }

    const std::string& AnalyticsEvent::Name() const
    {
        // With several constructors in a hierarchy, the most derived one runs last, so its
        // NameAs() call decides the pointer.
        if (_name)
        {
            return *_name;
        }
        return GetName(typeid(*this), nullptr);
    }

    void AnalyticsEvent::AddParam(const std::string& paramName, const std::string& paramValue)
    {
        _params.Set(paramName, paramValue);
    }

    const std::string& AnalyticsEvent::GetName(const std::type_info& type, const char* attributeName)
    {
        std::lock_guard lock(_namesMutex);
        const auto found = _eventNames.find(type);
        // The first name stored for a type stays; later calls ignore attributeName.
        if (found != _eventNames.end())
        {
            return found->second;
        }
        // Entries of a std::map stay where they are, so the reference outlives the lock.
        return _eventNames.emplace(type, attributeName ? std::string(attributeName) : SimpleName(type)).first->second;
    }
}
