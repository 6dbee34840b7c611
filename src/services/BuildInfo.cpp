/*
 * Reads the build record from a JSON resource and keeps it for the whole process. The living
 * sources form a linked list with the newest at its head; Info reads through that head on first
 * use and caches what Read returns, valid or not. One mutex guards the cache and the list. Making
 * or destroying a source leaves a cached record alone, so only Use and Reset change what Info
 * returns after the first read.
 */
#include "services/BuildInfo.h"

#include "platform/log/Log.h"

#include "platform/storage/ResourceStore.h"
#include "services/JsonRead.h"

#include <functional>
#include <mutex>
#include <string_view>

namespace Selvin::Core
{
    namespace JsonRead = Korvane::Utilities::JsonRead;
    using JsonRead::Json;

    namespace
    {
        struct Key
        {
            std::string_view Name;
            // False when the value does not suit the field.
            bool (*Read)(BuildInfo::Record& record, const Json& value);
        };

        // Writes the field only when the number fits its type; a number out of range returns
        // false, and that rejects the whole record.
        template <class T>
        bool ReadInteger(T& field, const Json& value)
        {
            auto number = JsonRead::ToInteger<T>(value);
            if (number)
                field = *number;
            return number.has_value();
        }

        template <class E>
        bool ReadEnum(E& field, const Json& value)
        {
            auto member = JsonRead::ToEnum<E>(value);
            if (member)
                field = *member;
            return member.has_value();
        }

        bool ReadText(std::string& field, const Json& value)
        {
            // Null counts as an empty text; any other value that is not a string is refused.
            if (value.is_null())
            {
                field.clear();
                return true;
            }
            if (!value.is_string())
                return false;
            field = value.get<std::string>();
            return true;
        }

        // The complete set of accepted keys: one that is not listed here makes ReadStrict reject
        // the resource, so a new key must be added here before the resource may carry it.
        constexpr Key Keys[] = {
            {"VERSION", [](BuildInfo::Record& r, const Json& v) { return ReadText(r.Version, v); }},
            {"NUMBER", [](BuildInfo::Record& r, const Json& v) { return ReadInteger(r.Number, v); }},
            {"BUILD_TYPE", [](BuildInfo::Record& r, const Json& v) { return ReadEnum(r.Type, v); }},
            {"ENVIRONMENT", [](BuildInfo::Record& r, const Json& v) { return ReadEnum(r.Environment, v); }},
            {"DISTRIBUTOR", [](BuildInfo::Record& r, const Json& v) { return ReadEnum(r.Distributor, v); }},
            {"BRANCH", [](BuildInfo::Record& r, const Json& v) { return ReadText(r.Branch, v); }},
            {"COMMIT", [](BuildInfo::Record& r, const Json& v) { return ReadText(r.Commit, v); }},
            {"NOTES", [](BuildInfo::Record& r, const Json& v) { return ReadText(r.Notes, v); }},
            {"RUN_ID", [](BuildInfo::Record& r, const Json& v) { return ReadInteger(r.RunId, v); }},
            {"ACTOR", [](BuildInfo::Record& r, const Json& v) { return ReadText(r.Actor, v); }},
        };

        // Why text is no build information; nothing when it is.
        std::optional<std::string> ReadStrict(const std::string& text, BuildInfo::Record& record)
        {
            auto parsed = JsonRead::Parse(text);
            if (!parsed)
                return "it is not JSON";
            if (!parsed->is_object())
                return "it is not an object";
            for (const auto& [name, value] : parsed->items())
            {
                const Key* key = nullptr;
                for (const Key& candidate : Keys)
                    if (candidate.Name == name)
                        key = &candidate;
                // An unknown name can be of any length, so the message quotes at most 40
                // characters of it.
                if (key == nullptr)
                    return "\"" + name.substr(0, 40) + "\" is no key of it";
                // Earlier keys may already be written to the record when this fails; Read then
                // drops it and builds a fresh fallback.
                if (!key->Read(record, value))
                    return "\"" + name + "\" can't be read";
            }
            return std::nullopt;
        }

        struct Cache
        {
            std::mutex Mutex;
            std::optional<BuildInfo::Record> Record;
            // Given out while there is no source. Nothing writes to it, so its version stays
            // empty, unlike the fallback that Read makes.
            BuildInfo::Record Fallback;
            BuildInfo::Source* Current = nullptr;
        };

        Cache& GetCache()
        {
            // Made on first use, so a source or a call during static initialisation still finds it
            // ready.
            static Cache cache;
            return cache;
        }
    }

    BuildInfo::Record BuildInfo::Read(const std::optional<std::string>& text, const std::string& applicationVersion)
    {
        // A missing resource skips the warning and goes straight to the fallback; only a text that
        // can't be used is logged.
        if (text)
        {
            Record record;
            const auto problem = ReadStrict(*text, record);
            if (!problem)
            {
                record.IsValid = true;
                return record;
            }
            Platform::Log::Warning(std::string("The build information \"") + ResourceName + "\" can't be used (" +
                                   *problem + "); the application's version stands in");
        }
        Record fallback;
        fallback.Version = applicationVersion;
        return fallback;
    }

    const BuildInfo::Record& BuildInfo::Info()
    {
        auto& cache = GetCache();
        // Held during the load and the parse too. The mutex is not recursive, so nothing called
        // from there may come back to this class. The returned reference outlives the lock: Use
        // overwrites the record behind it and Reset destroys it.
        std::lock_guard lock(cache.Mutex);
        if (cache.Record)
            return *cache.Record;
        const Source* source = cache.Current;
        // Not cached, so a source made later is still read.
        if (source == nullptr)
            return cache.Fallback;
        cache.Record = Read(source->_resources.LoadText(ResourceName), source->_version);
        return *cache.Record;
    }

    // Keeps a reference to the resources, which must stay alive as long as the source can be read.
    BuildInfo::Source::Source(const Platform::ResourceStore& resources, std::string applicationVersion)
        : _resources(resources), _version(std::move(applicationVersion))
    {
        auto& cache = GetCache();
        std::lock_guard lock(cache.Mutex);
        _previous = cache.Current;
        cache.Current = this;
    }

    BuildInfo::Source::~Source()
    {
        auto& cache = GetCache();
        std::lock_guard lock(cache.Mutex);
        // Sources may go in any order, so the walk holds the link to each one and not the source
        // itself. With A, B and C made in turn, destroying B sets C's previous to A; destroying C
        // makes B the current one.
        for (Source** link = &cache.Current; *link != nullptr; link = &(*link)->_previous)
        {
            if (*link == this)
            {
                *link = _previous;
                break;
            }
        }
    }

    void BuildInfo::Use(Record record)
    {
        auto& cache = GetCache();
        std::lock_guard lock(cache.Mutex);
        cache.Record = std::move(record);
    }

    void BuildInfo::Reset()
    {
        auto& cache = GetCache();
        std::lock_guard lock(cache.Mutex);
        cache.Record.reset();
    }
}
