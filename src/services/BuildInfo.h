#pragma once

#include "platform/storage/ResourceStore.h"

#include "utilities/EnumExtensions.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Selvin::Core
{
    enum class BuildType : std::int32_t
    {
        Development = 0,
        Release = 1,
    };

    // The opposite order of the campaign SDK's environment.
    enum class Environment : std::int32_t
    {
        Staging = 0,
        Production = 1,
    };

    enum class Distributor : std::int32_t
    {
        Firebase = 0,
        GooglePlay = 1,
        AppleStore = 2,
    };

    // The record of the running build, read once from the text resource "BuildInfo": a JSON
    // object with the keys "VERSION", "NUMBER", "BUILD_TYPE", "ENVIRONMENT", "DISTRIBUTOR",
    // "BRANCH", "COMMIT", "NOTES", "RUN_ID", "ACTOR". A resource that is missing, malformed,
    // or holds a key or value the record cannot take gives a record that is not valid: the
    // application's version and every other field at its zero value.
    class BuildInfo
    {
    public:
        struct Record
        {
            bool IsValid = false;
            std::string Version;
            std::int32_t Number = 0;
            BuildType Type = BuildType::Development;
            Selvin::Core::Environment Environment = Selvin::Core::Environment::Staging;
            Selvin::Core::Distributor Distributor = Selvin::Core::Distributor::Firebase;
            std::string Branch;
            std::string Commit;
            std::string Notes;
            std::uint64_t RunId = 0;
            std::string Actor;
        };

        static constexpr const char* ResourceName = "BuildInfo";

        // Where the record is read from while it lives: the game's resources and the
        // application's version (the composition root makes one beside the engine). The
        // newest living one is used.
        class Source
        {
        public:
            Source(const Platform::ResourceStore& resources, std::string applicationVersion);
            ~Source();
            Source(const Source&) = delete;
            Source& operator=(const Source&) = delete;

        private:
            friend class BuildInfo;
            const Platform::ResourceStore& _resources;
            std::string _version;
            Source* _previous;
        };

        // The cached record, read from the living source's resources on first use. Without a
        // source it is the fallback record, and nothing is cached.
        static const Record& Info();

        static bool IsValid() { return Info().IsValid; }
        static const std::string& Version() { return Info().Version; }
        static std::int32_t Number() { return Info().Number; }
        static BuildType Type() { return Info().Type; }
        static Selvin::Core::Environment Environment() { return Info().Environment; }
        static Selvin::Core::Distributor Distributor() { return Info().Distributor; }
        static const std::string& Branch() { return Info().Branch; }
        static const std::string& Commit() { return Info().Commit; }
        static const std::string& Notes() { return Info().Notes; }
        static std::uint64_t RunId() { return Info().RunId; }
        static const std::string& Actor() { return Info().Actor; }

        // The record a resource text gives (no text: the resource is missing). Enumerations
        // are given by number or by member name; an absent key keeps the zero value.
        static Record Read(const std::optional<std::string>& text, const std::string& applicationVersion);

        // Replaces the cached record (tests, tools); Reset forgets it so the next use reads
        // the resource again.
        static void Use(Record record);
        static void Reset();
    };
}

template <>
struct Korvane::Utilities::EnumTraits<Selvin::Core::BuildType>
{
    using E = Selvin::Core::BuildType;
    static constexpr EnumMember<E> Members[] = {{E::Development, "Development"}, {E::Release, "Release"}};
};

template <>
struct Korvane::Utilities::EnumTraits<Selvin::Core::Environment>
{
    using E = Selvin::Core::Environment;
    static constexpr EnumMember<E> Members[] = {{E::Staging, "Staging"}, {E::Production, "Production"}};
};

template <>
struct Korvane::Utilities::EnumTraits<Selvin::Core::Distributor>
{
    using E = Selvin::Core::Distributor;
    static constexpr EnumMember<E> Members[] = {
        {E::Firebase, "Firebase"}, {E::GooglePlay, "GooglePlay"}, {E::AppleStore, "AppleStore"}};
};
