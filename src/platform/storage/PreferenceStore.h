#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Platform
{
    // The key-value preference store: ints, floats and strings by key, kept in one file of
    // the persistent data folder and rewritten atomically after every change. A file that
    // does not parse (or is larger than ReadLimit) is kept aside and the store starts empty; an
    // entry that can't be read (an int that does not fit, a float that is not finite, another
    // kind) is skipped and logged, the rest kept, and the file as it was kept aside. Reading a
    // key of another kind gives the default.
    class PreferenceStore
    {
    public:
        static constexpr const char* FileName = "prefs.json";
        static constexpr std::size_t ReadLimit = std::size_t{1} << 20;

        explicit PreferenceStore(std::filesystem::path folder);

        bool HasKey(const std::string& key) const;
        void DeleteKey(const std::string& key);
        void DeleteAll();

        void SetInt(const std::string& key, int value);
        int GetInt(const std::string& key, int defaultValue = 0) const;
        // A value that is not finite is not stored (logged).
        void SetFloat(const std::string& key, float value);
        float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
        void SetString(const std::string& key, std::string value);
        std::string GetString(const std::string& key, const std::string& defaultValue = {}) const;

        const std::filesystem::path& Path() const { return _path; }

        using Value = std::variant<int, float, std::string>;
        using Values = std::map<std::string, Value>;
        // A file's text read: its entries, the keys of those that can't be read, or why none
        // can (Fault, empty when the text is an object of entries).
        struct Contents
        {
            Values Entries;
            std::vector<std::string> Skipped;
            std::string Fault;
        };
        static Contents Parse(std::string_view text);
        static std::string Serialize(const Values& values);

    private:
        void Load();
        static std::optional<Value> ReadEntry(const nlohmann::json& entry);
        void Save();
        void Set(const std::string& key, Value value);

        std::filesystem::path _path;
        Values _values;
        bool _unreadFileInTheWay = false;
    };
}
