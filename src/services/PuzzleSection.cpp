/*
 * Saves a puzzle game with its undo history and reads it back. Reading goes through ReadState,
 * which accepts a state only after checking its shape, cells and spawn window; Read then drops
 * history records that do not fit the accepted state. Writing has two paths that must agree: Write
 * builds a JSON object, and Text with a negative indent joins cached state texts into the same
 * layout by hand. The cache is used under its own lock, and a state that was in the previous
 * compact text is not dumped again.
 */
#include "services/PuzzleSection.h"

#include "services/KeyValueJson.h"
#include "utilities/EnumExtensions.h"

#include <limits>
#include <mutex>
#include <unordered_map>

namespace Korvane::Orlath::Profile::Sections
{
    using Korvane::Puzzles::Numbers::Conduct;
    using Korvane::Puzzles::Numbers::NumbersAction;
    using Korvane::Puzzles::Numbers::NumbersCell;
    using Korvane::Puzzles::Numbers::NumbersState;
    using Korvane::Puzzles::Numbers::Scoring;
    using Serialization::KeyValueJson;
    namespace JsonRead = Korvane::Utilities::JsonRead;

    namespace
    {
        // The grid's arrays are Columns lists of Rows cells each; checked before anything is
        // made for that size.
        // Why the grid's arrays are not Columns lists of Rows cells each; nothing when they are.
        // Checked before anything is made for that size.
        std::optional<std::string> GridMismatch(const SectionJson& grid)
        {
            if (!grid.is_object())
                return "no grid";
            // A missing key, a non-integer or a number too wide for 32 bits counts as 0 and so
            // fails the size check below.
            auto size = [&grid](const char* key) -> std::int32_t {
                const auto value = grid.find(key);
                return value == grid.end() ? 0 : JsonRead::ToInteger<std::int32_t>(*value).value_or(0);
            };
            const std::int32_t columns = size("Columns");
            const std::int32_t rows = size("Rows");
            // Stopping here for sizes below 1 also keeps the casts to size_t below from turning a
            // negative number into a huge count.
            if (columns < 1 || rows < 1)
                return "the grid has no size";
            // With Columns 4 and Rows 5, "Cells" must hold 4 arrays of 5 entries each.
            const auto cells = grid.find("Cells");
            if (cells == grid.end() || !cells->is_array() || cells->size() != static_cast<std::size_t>(columns))
                return "the grid's cells don't match its columns";
            for (const auto& column : *cells)
                if (!column.is_array() || column.size() != static_cast<std::size_t>(rows))
                    return "the grid's cells don't match its rows";
            return std::nullopt;
        }

        // A cell read from a file can carry an enum number that names no member; such a cell is
        // refused, as is an id below VoidCell.
        bool KnownCell(const NumbersCell& cell)
        {
            return cell.Id >= Korvane::Puzzles::Numbers::DefaultCells::VoidCell &&
                   Korvane::Utilities::EnumExtensions::FindMember(cell.Conduct) != nullptr &&
                   Korvane::Utilities::EnumExtensions::FindMember(cell.Scoring) != nullptr;
        }
    }

    // Returns the state, or null with the reason in why; on success why is left as it was. The
    // order of the checks matters: the size is settled before a state is built, and the state is
    // known to be valid before its cells are walked.
    std::shared_ptr<const NumbersState> PuzzleSection::ReadState(const SectionJson& value, std::string& why)
    {
        auto refuse = [&why](std::string reason) -> std::shared_ptr<const NumbersState> {
            why = std::move(reason);
            return nullptr;
        };
        if (!value.is_object())
            return refuse("not a state");
        const auto grid = value.find("Cells");
        if (grid == value.end())
            return refuse("no grid");
        if (auto mismatch = GridMismatch(*grid))
            return refuse(*mismatch);
        std::shared_ptr<NumbersState> state;
        try
        {
            // A standard exception thrown while building becomes a refusal, so one bad state does
            // not end the whole load.
            state = std::make_shared<NumbersState>(KeyValueJson::Read(value).AsRecord());
        }
        catch (const std::exception&)
        {
            return refuse("the state can't be read");
        }
        if (!state->IsValid())
            return refuse("the grid's cells can't be read");
        for (const NumbersCell& cell : *state)
            if (!KnownCell(cell))
                return refuse("a cell the rules don't know");
        // The window must lie within 0 to 32767, smaller id first: 1 to 5 passes, while 5 to 1, -1
        // to 3 and 1 to 40000 are refused.
        if (state->MinPossibleId() < 0 || state->MinPossibleId() > state->MaxPossibleId() ||
            state->MaxPossibleId() > std::numeric_limits<std::int16_t>::max())
            return refuse("the spawn window " + std::to_string(state->MinPossibleId()) + " to " +
                          std::to_string(state->MaxPossibleId()) + " can't spawn");
        return state;
    }

    SectionJson PuzzleSection::WriteState(const NumbersState& state)
    {
        return KeyValueJson::Write(state.ToRecord());
    }

    // The compact texts of the states of the last text built; a state is immutable, so its text
    // is built once. Each entry keeps its state, so its address is never that of another.
    class PuzzleSection::StateTexts
    {
    public:
        // Text holds this for its whole build, because the references Get returns point into the
        // cache.
        std::mutex Lock;

        // The state's text, or "null"; kept until a text is built without it.
        const std::string& Get(const std::shared_ptr<const NumbersState>& state)
        {
            if (!state)
                return Null;
            // Only a miss adds an entry, so the dump runs once for as long as the entry lives.
            auto [entry, added] = _entries.try_emplace(state.get());
            if (added)
            {
                entry->second.State = state;
                entry->second.Text = WriteState(*state).dump(-1, ' ', false, SectionJson::error_handler_t::replace);
            }
            // Marks the entry as used in this build; DropUnused removes those with an older
            // number.
            entry->second.Build = _build;
            return entry->second.Text;
        }

        void BeginBuild() { ++_build; }
        void DropUnused()
        {
            // Erasing from an unordered_map leaves references to the remaining entries valid, so
            // texts already fetched in this build can still be used.
            std::erase_if(_entries, [this](const auto& entry) { return entry.second.Build != _build; });
        }

    private:
        struct Entry
        {
            std::shared_ptr<const NumbersState> State;
            std::string Text;
            std::uint64_t Build = 0;
        };

        inline static const std::string Null = "null";
        std::unordered_map<const NumbersState*, Entry> _entries;
        std::uint64_t _build = 0;
    };

    // A memberwise copy of the section shares this cache with the original, so two threads may
    // reach it at once.
    PuzzleSection::PuzzleSection() : _texts(std::make_shared<StateTexts>())
    {
    }

    std::string PuzzleSection::Text(int indent) const
    {
        // Cached texts are compact and cannot be indented afterwards, so an indented text is built
        // from Write().
        if (indent >= 0)
            return ProfileSection::Text(indent);
        // As Write() dumps it: {"State":...,"History":[{"Action":n,"State":...},...],"LastMaxCreatedId":n}
        std::lock_guard lock(_texts->Lock);
        _texts->BeginBuild();
        // Holds pointers into the cache instead of copies; a rehash does not move the elements, so
        // they stay good while more states are added.
        std::vector<std::pair<std::int32_t, const std::string*>> records;
        const std::string& state = _texts->Get(State);
        // The extra 64 here and 32 per record leave room for keys, brackets and numbers.
        std::size_t size = state.size() + 64;
        if (History)
        {
            records.reserve(History->size());
            for (const Record& record : *History)
            {
                records.emplace_back(static_cast<std::int32_t>(record.Action), &_texts->Get(record.State));
                size += records.back().second->size() + 32;
            }
        }
        // Has to follow the last Get: run earlier, it would drop texts from the previous build
        // that this one still needs.
        _texts->DropUnused();

        std::string text;
        text.reserve(size);
        text += R"({"State":)";
        text += state;
        text += R"(,"History":)";
        if (History)
        {
            text += '[';
            for (const auto& [action, recorded] : records)
            {
                // recorded names the member inside records, so comparing its address with the
                // first one's shows whether a comma is due.
                if (&recorded != &records.front().second)
                    text += ',';
                text += R"({"Action":)";
                text += std::to_string(action);
                text += R"(,"State":)";
                text += *recorded;
                text += '}';
            }
            text += ']';
        }
        else
        {
            // No history is null and an empty one is [], as in Write; Read keeps the two apart as
            // well.
            text += "null";
        }
        text += R"(,"LastMaxCreatedId":)";
        text += std::to_string(LastMaxCreatedId);
        text += '}';
        return text;
    }

    // The keys keep their insertion order, and Text repeats that order by hand: a key added or
    // moved here must change there too.
    SectionJson PuzzleSection::Write() const
    {
        SectionJson object = SectionJson::object();
        object["State"] = State ? WriteState(*State) : SectionJson(nullptr);
        if (History)
        {
            SectionJson records = SectionJson::array();
            for (const Record& record : *History)
            {
                SectionJson entry = SectionJson::object();
                entry["Action"] = static_cast<std::int32_t>(record.Action);
                entry["State"] = record.State ? WriteState(*record.State) : SectionJson(nullptr);
                records.push_back(std::move(entry));
            }
            object["History"] = std::move(records);
        }
        else
        {
            object["History"] = nullptr;
        }
        object["LastMaxCreatedId"] = LastMaxCreatedId;
        return object;
    }

    void PuzzleSection::Read(SectionReader& reader)
    {
        if (const SectionJson* state = reader.Find("State"); state && !state->is_null())
        {
            std::string why;
            // A refused state leaves State null, so the history below is refused with it.
            State = ReadState(*state, why);
            if (!State)
                reader.Problem("State", why);
        }

        if (const SectionJson* records = reader.Find("History"); records && !records->is_null())
        {
            if (!records->is_array())
            {
                reader.Problem("History", "not an array");
            }
            else if (!State)
            {
                // An empty list loses nothing, so it is not reported.
                if (!records->empty())
                    reader.Problem("History", "no saved game to undo into");
            }
            else
            {
                // From here on History exists, even if every record is refused. Bad records are
                // skipped one by one and the good ones keep their order.
                History.emplace();
                for (std::size_t i = 0; i < records->size(); ++i)
                {
                    const SectionJson& item = (*records)[i];
                    const std::string key = "History[" + std::to_string(i) + "]";
                    if (!item.is_object() || !item.contains("Action") || !item.contains("State"))
                    {
                        reader.Problem(key, "not an undo record");
                        continue;
                    }
                    const auto action = JsonRead::ToInteger<std::int32_t>(item["Action"]);
                    // Checked before the cast value is stored, so no undo record carries an action
                    // without a member.
                    if (!action ||
                        Korvane::Utilities::EnumExtensions::FindMember(static_cast<NumbersAction>(*action)) == nullptr)
                    {
                        reader.Problem(key, "an unknown action");
                        continue;
                    }
                    std::string why;
                    auto recorded = ReadState(item["State"], why);
                    // An undo must not change the board's size: a 4 by 4 record is refused in a 5
                    // by 5 game.
                    if (recorded && (recorded->Columns() != State->Columns() || recorded->Rows() != State->Rows()))
                    {
                        recorded = nullptr;
                        why = "a board of another size";
                    }
                    if (!recorded)
                    {
                        reader.Problem(key, why);
                        continue;
                    }
                    History->push_back({static_cast<NumbersAction>(*action), std::move(recorded)});
                }
            }
        }
        // Read on its own, whatever became of the state and the history.
        reader.Integer("LastMaxCreatedId", LastMaxCreatedId);
    }
}
