/*
 * Holds typed preferences in memory and mirrors them to a JSON file. The constructor loads the
 * file once; from then on reads are served from the map, and the setters go through Set, which
 * saves the whole map again. A file that fails to parse leaves the map empty and is moved aside;
 * if that move fails, _unreadFileInTheWay makes Save retry it before writing.
 */
#include "platform/engine/PreferenceStore.h"

#include "platform/engine/AtomicFile.h"

#include <nlohmann/json.hpp>

namespace Platform
{
    using nlohmann::json;

    namespace
    {
        // The value under key when it is of kind T, else the default.
        template <class T, class Values>
        T HeldOr(const Values& values, const std::string& key, const T& defaultValue)
        {
            auto it = values.find(key);
            // The kind must match exactly: a key held as the int 3 gives the default when asked
            // for as a float.
            auto* value = it == values.end() ? nullptr : std::get_if<T>(&it->second);
            return value ? *value : defaultValue;
        }
    }

    PreferenceStore::PreferenceStore(std::filesystem::path folder) : _path(std::move(folder) / FileName) { Load(); }

    void PreferenceStore::Load()
    {
        auto text = AtomicFile::Read(_path);
        if (!text)
            return;
        // Each entry is {"i": n}, {"f": x} or {"s": "text"}: the kind survives the round trip.
        try
        {
            auto root = json::parse(*text);
            std::map<std::string, Value> values;
            for (auto& [key, entry] : root.items())
            {
                // A bare value such as 5 also has size 1, so it passes here and is refused below
                // for having no known kind.
                if (entry.size() != 1)
                    throw std::runtime_error("entry \"" + key + "\" has no single kind");
                if (entry.contains("i"))
                    values[key] = entry.at("i").get<int>();
                else if (entry.contains("f"))
                    values[key] = entry.at("f").get<float>();
                else if (entry.contains("s"))
                    values[key] = entry.at("s").get<std::string>();
                else
                    throw std::runtime_error("entry \"" + key + "\" has an unknown kind");
            }
            _values = std::move(values);
        }
        catch (const std::exception& error)
        {
            _unreadFileInTheWay = !AtomicFile::KeepAside(_path, error.what());
            _values.clear();
        }
    }

    void PreferenceStore::Save()
    {
        // A file we could not read is never written over; it is moved aside first.
        if (_unreadFileInTheWay)
        {
            std::error_code error;
            // An error from exists leaves it unknown whether the file is there, so that does not
            // count as gone.
            bool gone = !std::filesystem::exists(_path, error) && !error;
            // While the file cannot be moved, the change lives only in memory, and the next Save
            // tries again.
            if (!gone && !AtomicFile::KeepAside(_path, "it did not parse when the store opened"))
                return;
            _unreadFileInTheWay = false;
        }
        // Starts as an object because a default json is null: an empty store is written as {}, and
        // the int 3 under "level" as {"level": {"i": 3}}.
        json root = json::object();
        for (const auto& [key, value] : _values)
        {
            if (auto* i = std::get_if<int>(&value))
                root[key] = {{"i", *i}};
            else if (auto* f = std::get_if<float>(&value))
                root[key] = {{"f", *f}};
            else
                root[key] = {{"s", std::get<std::string>(value)}};
        }
        AtomicFile::Write(_path, root.dump(1));
    }

    void PreferenceStore::Set(const std::string& key, Value value)
    {
        // Replaces the value whatever its former kind, and saves even when it is unchanged.
        _values[key] = std::move(value);
        Save();
    }

    bool PreferenceStore::HasKey(const std::string& key) const { return _values.count(key) != 0; }

    void PreferenceStore::DeleteKey(const std::string& key)
    {
        // An absent key changes nothing, so the file is not rewritten.
        if (_values.erase(key) != 0)
            Save();
    }

    void PreferenceStore::DeleteAll()
    {
        _values.clear();
        Save();
    }

    // The parameter's type picks the variant alternative, and with it the kind tag in the file.
    void PreferenceStore::SetInt(const std::string& key, int value) { Set(key, value); }
    void PreferenceStore::SetFloat(const std::string& key, float value) { Set(key, value); }
    void PreferenceStore::SetString(const std::string& key, std::string value) { Set(key, std::move(value)); }

    int PreferenceStore::GetInt(const std::string& key, int defaultValue) const
    {
        return HeldOr(_values, key, defaultValue);
    }

    float PreferenceStore::GetFloat(const std::string& key, float defaultValue) const
    {
        return HeldOr(_values, key, defaultValue);
    }

    std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const
    {
        return HeldOr(_values, key, defaultValue);
    }
}
