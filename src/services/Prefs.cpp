/*
 * Maps short keys to prefixed ones and passes typed reads and writes on to a preference store.
 * Values end up as ints or floats: bools go through the int methods, vectors become two floats.
 * The store is looked up on each access, so a source function is not called before the first read
 * or write.
 */
#include "services/Prefs.h"

#include "platform/storage/PreferenceStore.h"

namespace Korvane::Utilities
{
    Prefs::Prefs(std::string prefix, std::function<Platform::PreferenceStore&()> source)
        : _prefix(std::move(prefix)), _source(std::move(source))
    {
    }

    Prefs::Prefs(std::string prefix, Platform::PreferenceStore& store) : _prefix(std::move(prefix)), _store(&store)
    {
    }

    Platform::PreferenceStore& Prefs::Store() const
    {
        return _store != nullptr ? *_store : _source();
    }

    const std::string& Prefs::GetKey(const std::string& key)
    {
        // The prefix is joined only on a miss; map nodes stay put, so the returned reference
        // survives later insertions.
        auto found = _keys.find(key);
        if (found == _keys.end())
            found = _keys.emplace(key, _prefix + "." + key).first;
        return found->second;
    }

    void Prefs::SetInt(const std::string& key, int value)
    {
        Store().SetInt(GetKey(key), value);
    }

    int Prefs::GetInt(const std::string& key, int defaultValue)
    {
        return Store().GetInt(GetKey(key), defaultValue);
    }

    void Prefs::SetBool(const std::string& key, bool value)
    {
        SetInt(key, value ? 1 : 0);
    }

    bool Prefs::GetBool(const std::string& key, bool defaultValue)
    {
        return GetInt(key, defaultValue ? 1 : 0) == 1;
    }

    void Prefs::SetVector2(const std::string& key, Platform::Vector2 value)
    {
        Store().SetFloat(GetKey(key + ".x"), value.x);
        Store().SetFloat(GetKey(key + ".y"), value.y);
    }

    Platform::Vector2 Prefs::GetVector2(const std::string& key, Platform::Vector2 defaultValue)
    {
        // Each component has its own default: with only "pos.x" stored, y comes from defaultValue.
        return {Store().GetFloat(GetKey(key + ".x"), defaultValue.x),
                Store().GetFloat(GetKey(key + ".y"), defaultValue.y)};
    }
}
