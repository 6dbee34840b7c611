#pragma once

#include "utilities/OrderedMap.h"

#include <map>
#include <mutex>
#include <string>
#include <typeindex>
#include <typeinfo>

namespace Korvane::Utilities::Events
{
    // A named record of text parameters sent to the analytics back ends. A class names its
    // event with a static member AnalyticsEventName (inherited by subclasses); a class without
    // one is named by its simple class name. Parameters keep the order they were first set in;
    // setting a key again replaces its value.
    class AnalyticsEvent
    {
    public:
        using Parameters = OrderedMap<std::string, std::string>;

        virtual ~AnalyticsEvent() = default;

        // The event name of this object's class.
        const std::string& Name() const;

        void AddParam(const std::string& paramName, const std::string& paramValue);
        const Parameters& GetParameters() const { return _params; }

        // The event name of a class.
        template <class T>
        static const std::string& GetName()
        {
            if constexpr (requires { T::AnalyticsEventName; })
            {
                return GetName(typeid(T), T::AnalyticsEventName);
            }
            else
            {
                return GetName(typeid(T), nullptr);
            }
        }

    protected:
        AnalyticsEvent() = default;
        AnalyticsEvent(const AnalyticsEvent&) = default;
        AnalyticsEvent& operator=(const AnalyticsEvent&) = default;

        // Tells Name() the event name of the object's class: every event class's constructor
        // calls it with its own type.
        template <class Self>
        void NameAs()
        {
            _name = &GetName<Self>();
        }

    private:
        // Fills _eventNames on first use of a class; attributeName may be null.
        static const std::string& GetName(const std::type_info& type, const char* attributeName);

        static std::mutex _namesMutex;
        static std::map<std::type_index, std::string> _eventNames;

        Parameters _params;
        const std::string* _name = nullptr;
    };
}
