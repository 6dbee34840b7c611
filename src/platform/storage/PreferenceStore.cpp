/*
 * Keeps typed preferences in memory and mirrors them to one JSON file. The constructor loads the
 * file once; getters then answer from memory, while a change rewrites the whole file through Save.
 * A file that can't be used, wholly or in part, is moved aside before anything is written in its
 * place. When that move fails, _unreadFileInTheWay stays set and Save tries again before it
 * writes.
 */
#include "platform/storage/PreferenceStore.h"

#include "platform/storage/AtomicFile.h"
#include "platform/log/Log.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace Platform
{
    using nlohmann::json;

    namespace
    {
        // The value under key when it is of kind T, else the default.
        template <class T, class Values>
        T HeldOr(const Values& values, const std::string& key, const T& defaultValue)
        {
            // The kind must match exactly and nothing is converted: a key stored as the int 3
            // gives GetFloat its default, not 3.0.
            auto it = values.find(key);
            auto* value = it == values.end() ? nullptr : std::get_if<T>(&it->second);
            return value ? *value : defaultValue;
        }
    }

    PreferenceStore::PreferenceStore(std::filesystem::path folder) : _path(std::move(folder) / FileName)
    {
        Load();
    }

    void PreferenceStore::Load()
    {
        std::string problem;
        auto text = AtomicFile::Read(_path, ReadLimit, &problem);
        if (!text)
        {
            // An empty problem means the file does not exist, which is a normal first start with
            // no values. Otherwise the flag is set only when the file could not be moved away.
            if (!problem.empty())
                _unreadFileInTheWay = !AtomicFile::KeepAside(_path, problem);
            return;
        }
        Contents contents = Parse(*text);
        if (!contents.Fault.empty())
        {
            _unreadFileInTheWay = !AtomicFile::KeepAside(_path, contents.Fault);
            return;
        }
        // Has to happen before the Save below, which writes out _values.
        _values = std::move(contents.Entries);
        if (contents.Skipped.empty())
            return;
        std::string skipped;
        for (const auto& key : contents.Skipped)
        {
            Log::Warning("The preference \"" + key + "\" in " + _path.string() + " can't be read; it is skipped");
            skipped += (skipped.empty() ? "\"" : ", \"") + key + "\"";
        }
        // What could be read is kept and written again at once; the file as it was stays aside.
        if (AtomicFile::KeepAside(_path, "some entries can't be read (" + skipped + ")"))
            Save();
        else
            _unreadFileInTheWay = true;
    }

    PreferenceStore::Contents PreferenceStore::Parse(std::string_view text)
    {
        // Each entry is {"i": n}, {"f": x} or {"s": "text"}: the kind survives the round trip.
        Contents contents;
        // With exceptions turned off, bad JSON comes back as a discarded value. That is no object
        // either, so the one test below catches both faults and is_discarded only chooses the
        // message.
        auto root = json::parse(text, nullptr, false);
        if (!root.is_object())
        {
            contents.Fault = root.is_discarded() ? "it is not JSON" : "it is not an object of entries";
            return contents;
        }
        for (auto& [key, entry] : root.items())
        {
            // One bad entry does not cost the others: its key is noted for Load to report, and
            // reading goes on.
            if (auto value = ReadEntry(entry))
                contents.Entries[key] = std::move(*value);
            else
                contents.Skipped.push_back(key);
        }
        return contents;
    }

    std::string PreferenceStore::Serialize(const Values& values)
    {
        json root = json::object();
        for (const auto& [key, value] : values)
        {
            if (auto* i = std::get_if<int>(&value))
                root[key] = {{"i", *i}};
            else if (auto* f = std::get_if<float>(&value))
                root[key] = {{"f", *f}};
            else
                root[key] = {{"s", std::get<std::string>(value)}};
        }
        // Text that is not valid UTF-8 gets replacement characters; the default handler would
        // throw and the save would be lost.
        return root.dump(1, ' ', false, json::error_handler_t::replace);
    }

    std::optional<PreferenceStore::Value> PreferenceStore::ReadEntry(const json& entry)
    {
        // Exactly one member is allowed, so an entry naming two kinds is skipped rather than
        // guessed at.
        if (!entry.is_object() || entry.size() != 1)
            return std::nullopt;
        const auto only = entry.begin();
        const std::string& kind = only.key();
        const json& value = only.value();
        if (kind == "i")
        {
            // Tested before the signed case because is_number_integer is true for unsigned numbers
            // as well. Read as int64_t, 18446744073709551615 would turn into -1 and pass the range
            // check; here it is rejected, as is 3000000000, which does not fit an int.
            if (value.is_number_unsigned())
            {
                const auto number = value.get<std::uint64_t>();
                return std::in_range<int>(number) ? std::optional<Value>(static_cast<int>(number)) : std::nullopt;
            }
            if (value.is_number_integer())
            {
                const auto number = value.get<std::int64_t>();
                return std::in_range<int>(number) ? std::optional<Value>(static_cast<int>(number)) : std::nullopt;
            }
            return std::nullopt;
        }
        if (kind == "f")
        {
            // Whole numbers are accepted too, so {"f": 2} reads as 2.0.
            if (!value.is_number())
                return std::nullopt;
            const double number = value.get<double>();
            // Checked while still a double, since converting a value outside float's range is
            // undefined. 1e39 is refused, as the largest float is about 3.4e38.
            if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max())
                return std::nullopt;
            return static_cast<float>(number);
        }
        if (kind == "s" && value.is_string())
            return value.get<std::string>();
        return std::nullopt;
    }

    void PreferenceStore::Save()
    {
        // A file we could not read is never written over; it is moved aside first.
        if (_unreadFileInTheWay)
        {
            std::error_code error;
            // When exists reports an error, it is unknown whether the file is there, so it does
            // not count as gone and moving it aside is tried.
            bool gone = !std::filesystem::exists(_path, error) && !error;
            // Giving up here leaves the change in memory only; the flag stays set, so the next
            // Save tries the move again.
            if (!gone && !AtomicFile::KeepAside(_path, "it did not parse when the store opened"))
                return;
            _unreadFileInTheWay = false;
        }
        // The result is not used: a failure is logged by Write, the values stay in memory, and the
        // next Save writes them all again.
        AtomicFile::Write(_path, Serialize(_values));
    }

    // The setters share this path. An existing entry is replaced even when it was of another kind,
    // and each call costs a full write with its disk flushes.
    void PreferenceStore::Set(const std::string& key, Value value)
    {
        _values[key] = std::move(value);
        Save();
    }

    bool PreferenceStore::HasKey(const std::string& key) const
    {
        return _values.count(key) != 0;
    }

    void PreferenceStore::DeleteKey(const std::string& key)
    {
        // Deleting a key that is not held leaves the disk untouched.
        if (_values.erase(key) != 0)
            Save();
    }

    void PreferenceStore::DeleteAll()
    {
        // The file is not removed; it is rewritten as an empty object.
        _values.clear();
        Save();
    }

    void PreferenceStore::SetInt(const std::string& key, int value)
    {
        Set(key, value);
    }
    void PreferenceStore::SetFloat(const std::string& key, float value)
    {
        // JSON has no infinity: such a value would be written as null and break the file.
        if (!std::isfinite(value))
        {
            Log::Warning("The preference \"" + key + "\" is not set: " + std::to_string(value) +
                         " is not a finite number");
            return;
        }
        Set(key, value);
    }
    void PreferenceStore::SetString(const std::string& key, std::string value)
    {
        Set(key, std::move(value));
    }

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
