/*
 * Keeps the term tables by language in one static State shared by the calls here and looks terms
 * up in the current table. Text goes from a resource through ParseTable into AddLanguage, and
 * lookups reach it through CurrentTable, which tries once to load the default language when no
 * table exists. A switch needs the table loaded first, since SetCurrentLanguage loads nothing
 * itself.
 */
#include "platform/localisation/LocalizationManager.h"

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/storage/ResourceStore.h"

#include <nlohmann/json.hpp>

#include <set>

namespace Platform
{
    namespace
    {
        struct State
        {
            std::map<std::string, LocalizationManager::TermTable, std::less<>> Tables;
            std::string Current = LocalizationManager::DefaultLanguage;
            std::set<std::string, std::less<>> Warned;
            bool TriedDefault = false;
            Event<> OnLocalize;
        };

        // Built on the first call, so code that runs during static initialisation can use it too.
        State& GetState()
        {
            static State state;
            return state;
        }

        // Null when the current language has no table. The pointer leads into Tables, so it must
        // not be kept across Reset.
        const LocalizationManager::TermTable* CurrentTable()
        {
            auto& state = GetState();
            if (state.Tables.empty() && !state.TriedDefault)
            {
                // Set before the attempt, so a missing resource is tried and logged once, not on
                // each lookup. Reset allows another try.
                state.TriedDefault = true;
                if (auto* engine = Engine::Current())
                    LocalizationManager::LoadLanguage(engine->GetResources(), LocalizationManager::DefaultLanguage);
            }
            auto it = state.Tables.find(state.Current);
            return it == state.Tables.end() ? nullptr : &it->second;
        }
    }

    std::optional<std::string> LocalizationManager::TryGetTranslation(std::string_view term)
    {
        const TermTable* table = CurrentTable();
        if (!table)
            return std::nullopt;
        auto it = table->find(term);
        if (it == table->end())
            return std::nullopt;
        return it->second;
    }

    std::string LocalizationManager::GetTranslation(std::string_view term)
    {
        if (auto text = TryGetTranslation(term))
            return *text;
        auto& state = GetState();
        // emplace reports true only for a term not yet in the set, which limits the warning to its
        // first miss.
        if (state.Warned.emplace(term).second)
            Log::Warning("No translation of \"" + std::string(term) + "\" in " + state.Current);
        return std::string(term);
    }

    std::optional<LocalizationManager::TermTable> LocalizationManager::ParseTable(std::string_view text)
    {
        // With exceptions off, malformed text gives a discarded value, which is not an object, so
        // the check below covers both cases.
        auto json = nlohmann::json::parse(text, nullptr, false);
        if (!json.is_object())
            return std::nullopt;
        TermTable table;
        for (const auto& [term, value] : json.items())
        {
            // One wrong value rejects the whole table: {"a": "x", "b": 1} gives nothing, not a
            // table with only "a".
            if (!value.is_string())
                return std::nullopt;
            table.emplace(term, value.get<std::string>());
        }
        return table;
    }

    bool LocalizationManager::LoadLanguage(const ResourceStore& resources, const std::string& language)
    {
        auto text = resources.LoadText("localization/" + language);
        if (!text)
        {
            Log::Error("No term table for " + language);
            return false;
        }
        auto table = ParseTable(*text);
        if (!table)
        {
            Log::Error("The term table of " + language + " is not an object of texts");
            return false;
        }
        AddLanguage(language, std::move(*table));
        return true;
    }

    void LocalizationManager::AddLanguage(const std::string& language, TermTable terms)
    {
        auto& state = GetState();
        state.Tables[language] = std::move(terms);
        // The new table may have other gaps, so terms reported before may warn again.
        state.Warned.clear();
    }

    bool LocalizationManager::HasLanguage(std::string_view language)
    {
        auto& tables = GetState().Tables;
        return tables.find(language) != tables.end();
    }

    const std::string& LocalizationManager::CurrentLanguage()
    {
        return GetState().Current;
    }

    bool LocalizationManager::SetCurrentLanguage(const std::string& language)
    {
        auto& state = GetState();
        if (!HasLanguage(language))
        {
            Log::Error("No term table for " + language);
            return false;
        }
        state.Current = language;
        state.Warned.clear();
        // Raised last, so subscribers that call GetTranslation already read the new language.
        // Choosing the current language again raises it too.
        state.OnLocalize.Raise();
        return true;
    }

    Event<>& LocalizationManager::OnLocalizeEvent()
    {
        return GetState().OnLocalize;
    }

    // Subscriptions to OnLocalize survive this, and the event is not raised, so texts already set
    // stay as they are.
    void LocalizationManager::Reset()
    {
        auto& state = GetState();
        state.Tables.clear();
        state.Warned.clear();
        state.Current = DefaultLanguage;
        state.TriedDefault = false;
    }
}
