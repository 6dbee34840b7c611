#pragma once

#include "platform/reactive/Event.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Platform
{
    class ResourceStore;

    // Term tables by language and the current language's translation of a term. A table is a
    // JSON object of term -> text, the resource "localization/<Language>". Main thread only.
    class LocalizationManager
    {
    public:
        using TermTable = std::map<std::string, std::string, std::less<>>;

        static constexpr const char* DefaultLanguage = "English";

        // The translation in the current language. A term the table lacks gives the term
        // itself (warned once per term), so a missing text shows as its key, never as nothing.
        // With no table loaded yet, the default language is read from the running engine's
        // resources first.
        static std::string GetTranslation(std::string_view term);
        static std::optional<std::string> TryGetTranslation(std::string_view term);

        // Reads the table of language from resources; false (and an error in the log) when it
        // is missing or not an object of strings. A table read earlier stays as it was then.
        static bool LoadLanguage(const ResourceStore& resources, const std::string& language);
        // Adds or replaces the table of language.
        static void AddLanguage(const std::string& language, TermTable terms);
        // Parses a table; nothing when text is not a JSON object of strings.
        static std::optional<TermTable> ParseTable(std::string_view text);
        static bool HasLanguage(std::string_view language);

        static const std::string& CurrentLanguage();
        // Switches the language (it must have a table) and raises OnLocalizeEvent, so every
        // text binder sets its text again. False for a language without a table.
        static bool SetCurrentLanguage(const std::string& language);

        // Raised after the current language changed.
        static Event<>& OnLocalizeEvent();

        // Drops every table and returns to the default language, for tests.
        static void Reset();
    };
}
