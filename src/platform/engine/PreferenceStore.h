#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace Platform
{
    // The key-value preference store: ints, floats and strings by key, kept in one file of
    // the persistent data folder and rewritten atomically after every change. A file that
    // does not parse is kept aside and the store starts empty. Reading a key of another kind
    // gives the default.
    class PreferenceStore
    {
    public:
        static constexpr const char* FileName = "prefs.json";

        explicit PreferenceStore(std::filesystem::path folder);

        bool HasKey(const std::string& key) const;
        void DeleteKey(const std::string& key);
        void DeleteAll();

        void SetInt(const std::string& key, int value);
        int GetInt(const std::string& key, int defaultValue = 0) const;
        void SetFloat(const std::string& key, float value);
        float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
        void SetString(const std::string& key, std::string value);
        std::string GetString(const std::string& key, const std::string& defaultValue = {}) const;

        const std::filesystem::path& Path() const { return _path; }

    private:
        using Value = std::variant<int, float, std::string>;

        void Load();
        void Save();
        void Set(const std::string& key, Value value);

        std::filesystem::path _path;
        std::map<std::string, Value> _values;
        bool _unreadFileInTheWay = false;
    };
}
