#pragma once

#include "platform/math/Vector2.h"

#include <functional>
#include <map>
#include <string>

namespace Platform
{
    class PreferenceStore;
}

namespace Korvane::Utilities
{
    // Preferences under a key prefix in a preference store: the key "Key" of the prefix
    // "Menu" is stored as "Menu.Key".
    class Prefs
    {
    public:
        Prefs(std::string prefix, Platform::PreferenceStore& store);
        // Over the store source gives at each use (one opened on first use).
        Prefs(std::string prefix, std::function<Platform::PreferenceStore&()> source);

        // The full key, made once per key.
        const std::string& GetKey(const std::string& key);

        void SetInt(const std::string& key, int value);
        int GetInt(const std::string& key, int defaultValue);
        // Stored as the int 0 or 1; true exactly when the stored int is 1.
        void SetBool(const std::string& key, bool value);
        bool GetBool(const std::string& key, bool defaultValue);
        // Two floats under key + ".x" and key + ".y".
        void SetVector2(const std::string& key, Platform::Vector2 value);
        Platform::Vector2 GetVector2(const std::string& key, Platform::Vector2 defaultValue);

    private:
        Platform::PreferenceStore& Store() const;

        std::string _prefix;
        std::map<std::string, std::string> _keys;
        Platform::PreferenceStore* _store = nullptr;
        std::function<Platform::PreferenceStore&()> _source;
    };
}
