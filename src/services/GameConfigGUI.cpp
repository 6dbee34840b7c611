/*
 * Draws the configuration as a column of foldable sections and edits the live GameConfig in place.
 * DrawAllEntries runs once per GUI pass and calls DoGUILayout on each entry, which draws the
 * heading and, when open, the entry's own Draw. Most plain values go through DrawSimpleFields,
 * which picks a widget by the field's type. Sections built on LevelEntry can test an edit after it
 * is made and put the old value back when the rules engine could not play the level. Fold state
 * and the selected level are kept in Prefs, not in the configuration.
 */
#include "services/GameConfigGUI.h"

#include "platform/log/Log.h"
#include "services/AnalyticsEventCatalogue.h"
#include "services/GUITools.h"
#include "services/GameConfig.h"
#include "utilities/EnumExtensions.h"
#include "utilities/StringExtensions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <tuple>
#include <utility>
#include <type_traits>
#include <variant>

namespace Korvane::Orlath::Configs
{
    using Korvane::Utilities::Coordinate;
    using Korvane::Utilities::GUITools;
    using Korvane::Utilities::StringExtensions::AddSpacesToSentence;

    namespace
    {
        // A slider result as an integer of T: nearest, halves to even, within T.
        template <class T>
        T ToInteger(float value)
        {
            // nearbyint follows the current rounding mode, which by default sends halves to the
            // even neighbour: 2.5 gives 2 and 3.5 gives 4.
            const double rounded = std::nearbyint(static_cast<double>(value));
            const double low = static_cast<double>(std::numeric_limits<T>::min());
            const double high = static_cast<double>(std::numeric_limits<T>::max());
            // The limits are tested before the cast, because casting a double outside T's range is
            // undefined. For a 16-bit T, 40000 gives 32767. The tests include equality because the
            // largest 64-bit integer rounds up to 2^63 as a double, which no longer fits.
            if (rounded <= low)
                return std::numeric_limits<T>::min();
            if (rounded >= high)
                return std::numeric_limits<T>::max();
            return static_cast<T>(rounded);
        }

        // The slider of a number; the new value only when the player moved it.
        template <class T>
        std::optional<T> NumberSlider(const std::string& label, T value,
                                      const std::optional<Utils::ValueRangeAttribute>& range)
        {
            const float shown = static_cast<float>(value);
            // A field without a range attribute gets a slider from 1 to 15.
            const float result =
                GUITools::Slider(label, shown, range ? range->MinValue : 1, range ? range->MaxValue : 15);
            // The result is compared with the rounded form of the shown value, not with the value
            // itself. A stored 0.123 shown as 0.12 therefore counts as unmoved and keeps its full
            // precision, instead of being overwritten just by being drawn. The same holds for
            // large integers that a float can't represent exactly.
            if (result == GUITools::RoundSliderValue(shown))
                return std::nullopt;
            if constexpr (std::is_integral_v<T>)
                return ToInteger<T>(result);
            else
                return static_cast<T>(result);
        }
    }

    // Keeps pointers to the configuration and the preferences without owning them, so both must
    // outlive the entry. The class name only forms the preference key, for example
    // "LevelGridEntry.Visible".
    GameConfigEntry::GameConfigEntry(GameConfig& config, Korvane::Utilities::Prefs& prefs, std::string className)
        : _config(&config), _prefs(&prefs), _visibleKey(std::move(className) + ".Visible")
    {
    }

    bool GameConfigEntry::Visible()
    {
        // DefaultVisible is passed as the fallback for a section whose fold state has not been
        // stored.
        return _prefs->GetBool(_visibleKey, DefaultVisible());
    }

    void GameConfigEntry::SetVisible(bool value)
    {
        _prefs->SetBool(_visibleKey, value);
    }

    int GameConfigEntry::SelectedLevel()
    {
        const int count = static_cast<int>(_config->Levels().size());
        // The stored index may come from a configuration with more levels: 7 with three levels
        // gives 2. With no levels the upper bound is held at 0, since std::clamp needs a low bound
        // that is not above the high one. The result is then 0 although no such level exists, so
        // Level checks for emptiness itself.
        return std::clamp(_prefs->GetInt("SelectedLevel", 0), 0, std::max(0, count - 1));
    }

    // The selected level, or null when there is none. The pointer is borrowed from the
    // configuration's list, so entries fetch it anew on each pass rather than keep it.
    LevelConfig* GameConfigEntry::Level()
    {
        auto& levels = _config->Levels();
        if (levels.empty())
            return nullptr;
        return levels[static_cast<std::size_t>(SelectedLevel())].get();
    }

    // Draws one section: the heading first, then the body if it is open. The state the foldout
    // returns decides, so a section opens or closes in the same pass as the click.
    void GameConfigEntry::DoGUILayout()
    {
        GUITools::BeginSection();
        const bool was = Visible();
        const bool visible = GUITools::Foldout(Name(), was);
        // Preferences are written only on a change, not on every pass.
        if (visible != was)
            SetVisible(visible);
        if (visible)
            Draw();
        GUITools::EndSection();
    }

    // Draws a widget for each simple field of C's table that is not excluded, and writes back only
    // values that changed. The accept callback is asked after each write and decides whether the
    // new value stays.
    template <class C, class Accept>
    void GameConfigEntry::DrawSimpleFields(C& object, std::initializer_list<std::string_view> exclude, Accept&& accept)
    {
        for (const auto& field : C::Fields())
        {
            if (!field.IsSimple() || std::find(exclude.begin(), exclude.end(), field.Name) != exclude.end())
                continue;
            const std::string label = AddSpacesToSentence(field.Name);
            std::visit(
                [&](auto member) {
                    using Member = decltype(member);
                    // A table entry may hold something other than a pointer to a data member, such
                    // as a reader function. Such entries draw nothing. The code below must stay in
                    // the else branch, because only there is it discarded for types on which
                    // object.*member would not compile.
                    if constexpr (!std::is_member_object_pointer_v<Member>)
                        return;
                    else
                    {
                        using T = std::remove_cvref_t<decltype(object.*member)>;
                        // The value is stored before accept is called, because the check looks at
                        // the object as it stands. On refusal the saved copy goes back.
                        auto write = [&](T value) {
                            T old = object.*member;
                            object.*member = std::move(value);
                            if (!accept())
                                object.*member = std::move(old);
                        };
                        const T& value = object.*member;
                        // The order of the type tests matters. A bool is an integral type but not
                        // a signed one, so without this first branch it would reach the slider at
                        // the end.
                        if constexpr (std::is_same_v<T, bool>)
                        {
                            const bool result = GUITools::Toggle(label, value, GUITools::LabelSize);
                            if (result != value)
                                write(result);
                        }
                        else if constexpr (std::is_same_v<T, std::string>)
                        {
                            // A masked field returns its present value while nothing is typed, so
                            // the comparison below sees no change and the mask itself is not
                            // stored.
                            std::string result =
                                field.Masked ? GUITools::MaskedText(label, value) : GUITools::Text(label, value);
                            if (result != value)
                                write(std::move(result));
                        }
                        else if constexpr (std::is_signed_v<T> && std::is_integral_v<T>)
                        {
                            // Masked signed integers are typed, not slid, with T's own limits as
                            // bounds, so the 64-bit result fits when cast back to T. Unsigned and
                            // floating-point fields take the last branch, which has no masked
                            // form.
                            if (field.Masked)
                            {
                                const auto result = GUITools::MaskedLongField(
                                    label, value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
                                if (result != value)
                                    write(static_cast<T>(result));
                            }
                            else if (auto result = NumberSlider(label, value, field.Range))
                                write(*result);
                        }
                        else if (auto result = NumberSlider(label, value, field.Range))
                            write(*result);
                    }
                },
                field.Target);
        }
    }

    template <class C>
    void GameConfigEntry::DrawSimpleFields(C& object, std::initializer_list<std::string_view> exclude)
    {
        // For objects that have no rule to check: every edit stays.
        DrawSimpleFields(object, exclude, [] { return true; });
    }

    namespace
    {
        // An entry that edits the selected level. An edit after which the rules engine could
        // not play the level is undone, and the problem shown under the section and logged.
        class LevelEntry : public GameConfigEntry
        {
        public:
            using GameConfigEntry::GameConfigEntry;

            void Draw() final
            {
                LevelConfig* level = Level();
                if (level == nullptr)
                    return;
                // Taken once, before any widget is drawn, so it describes the level as this pass
                // found it. Accept relies on it to tell a level that was already unplayable from
                // one that the edit would break.
                _broken = level->FindProblem().has_value();
                DrawLevel(*level);
                // Drawn after the level's widgets, so a refusal shows in the pass that caused it.
                // The message stays on later passes until an edit is accepted.
                if (_refused)
                    GUITools::Label("Refused: " + *_refused);
            }

        protected:
            // Draws the widgets of a level that is known to exist; Draw has already handled the
            // null case.
            virtual void DrawLevel(LevelConfig& level) = 0;

            // Whether the level may keep the edit just made.
            bool Accept(const LevelConfig& level)
            {
                // Expects the edit to be in the level already and checks the level as a whole. It
                // undoes nothing itself: on false the caller must restore what it changed.
                const auto problem = level.FindProblem();
                // A level already unplayable takes any edit, so it can be mended.
                if (!problem || _broken)
                {
                    // An accepted edit also clears the message of an earlier refusal.
                    _refused.reset();
                    return true;
                }
                _refused = problem->Key + ": " + problem->Message;
                Platform::Log::Warning("The edit of the level is refused (" + *_refused + "); the old value is kept.");
                return false;
            }

            // Runs an edit of the level's lists, undone when the level refuses it.
            template <class List, class Change>
            void EditList(LevelConfig& level, List& list, Change&& change)
            {
                // The whole list is copied, so any change to it can be undone without knowing what
                // it was. After this call, references and iterators into the list may be stale,
                // whether the edit was kept or not; callers go on by index.
                List before = list;
                change();
                if (!Accept(level))
                    list = std::move(before);
            }

        private:
            // Whether the level was unplayable when the current pass began.
            bool _broken = false;
            // Key and message of the last refused edit; empty once an edit is accepted.
            std::optional<std::string> _refused;
        };

        // Edits the level's plain fields and its list of number ranges, sending each edit through
        // Accept.
        class LevelConfigEntry final : public LevelEntry
        {
        public:
            LevelConfigEntry(GameConfig& config, Korvane::Utilities::Prefs& prefs)
                : LevelEntry(config, prefs, "LevelConfigEntry")
            {
            }
            std::string Name() const override { return "Level Settings"; }
            bool DefaultVisible() const override { return true; }

        private:
            void DrawLevel(LevelConfig& level) override
            {
                // Range fields use this check too, so a range is judged by its effect on the whole
                // level and not by itself.
                auto accept = [&] { return Accept(level); };
                DrawSimpleFields(level, {"ScoringType"}, accept);
                auto& ranges = level.NumbersRangeParamsConfigs();
                // The index moves on at the end of the body, and the size is read again each time,
                // because a range can vanish during the loop.
                for (std::size_t i = 0; i < ranges.size();)
                {
                    // Every range draws the same labels, so the index serves as an id to keep
                    // their widgets apart.
                    GUITools::BeginId(static_cast<int>(i));
                    GUITools::Space(10);
                    GUITools::Label(std::to_string(i + 1) + ". Numbers range params");
                    DrawSimpleFields(ranges[i], {}, accept);
                    bool removed = false;
                    if (GUITools::Button("Remove", 20))
                    {
                        // EditList may put the list back, so a click does not prove a removal; the
                        // size does. With three ranges, an accepted removal at index 1 leaves two,
                        // and index 1 now holds the former third. After a refusal there are three
                        // again and the loop goes on to index 2.
                        const auto count = ranges.size();
                        EditList(level, ranges, [&] { ranges.erase(ranges.begin() + static_cast<std::ptrdiff_t>(i)); });
                        removed = ranges.size() < count;
                    }
                    GUITools::Space(15);
                    GUITools::EndId();
                    // The next range takes this one's place in the same pass.
                    if (!removed)
                        ++i;
                }
                // A new range starts with its default values and is dropped again if the level
                // could not be played with it. It comes after the loop, so its fields first show
                // on the next pass.
                if (GUITools::Button("Add params"))
                    EditList(level, ranges, [&] { ranges.emplace_back(); });
                if (ranges.empty())
                    GUITools::Label("There is no any numbers range params");
            }
        };

        // What a cell of a new board holds.
        struct Cell
        {
            enum class Kind
            {
                Empty,
                Preset,
                Void,
            } What = Kind::Empty;
            // Has a meaning only for Preset; it stays 0 for the other kinds.
            std::int16_t Value = 0;
        };

        // The next state in a closed cycle: empty, the presets from initial up to limit, void, and
        // empty again. With initial 1 and limit 3, repeated calls on an empty cell give 1, 2, 3,
        // void, empty.
        Cell Raise(Cell cell, std::int16_t initial, std::int16_t limit)
        {
            switch (cell.What)
            {
            case Cell::Kind::Empty:
                return {Cell::Kind::Preset, initial};
            case Cell::Kind::Preset:
                // A preset at the limit, or already above it, turns void. The sum is an int, so it
                // is cast back to 16 bits.
                if (cell.Value < limit)
                    return {Cell::Kind::Preset, static_cast<std::int16_t>(cell.Value + 1)};
                return {Cell::Kind::Void};
            case Cell::Kind::Void:
                break;
            }
            // A void cell ends up here; a default Cell is empty.
            return {};
        }

        // Walks the cycle of Raise backwards, so for presets from initial to limit the two undo
        // each other. With initial 1 and limit 3, an empty cell gives void, 3, 2, 1, empty.
        Cell Lower(Cell cell, std::int16_t initial, std::int16_t limit)
        {
            switch (cell.What)
            {
            case Cell::Kind::Empty:
                return {Cell::Kind::Void};
            case Cell::Kind::Preset:
                // A preset at or below initial becomes empty instead of going lower.
                if (cell.Value > initial)
                    return {Cell::Kind::Preset, static_cast<std::int16_t>(cell.Value - 1)};
                return {};
            case Cell::Kind::Void:
                break;
            }
            // Void steps back to the highest preset, the state from which Raise reaches it.
            return {Cell::Kind::Preset, limit};
        }

        // Draws the level's starting board as clickable cells. The board is not stored as a grid:
        // a cell's state is worked out from the lists of presets and voids, and a click changes
        // those lists.
        class LevelGridEntry final : public LevelEntry
        {
        public:
            LevelGridEntry(GameConfig& config, Korvane::Utilities::Prefs& prefs)
                : LevelEntry(config, prefs, "LevelGridEntry")
            {
            }
            std::string Name() const override { return "Level Grid"; }

        private:
            void DrawLevel(LevelConfig& level) override
            {
                auto& presets = level.InitialValues();
                auto& voids = level.VoidCells();
                // Handled before the rows are drawn, so the cells below already show as empty in
                // this pass.
                if (GUITools::Button("Clean grid"))
                {
                    presets.clear();
                    voids.clear();
                }
                // Rows are drawn from the top of the screen down while y counts from the bottom,
                // so a board of three rows is drawn as 2, 1, 0.
                for (int y = level.Rows() - 1; y >= 0; --y)
                {
                    GUITools::BeginHorizontal();
                    GUITools::Label(" ");
                    for (int x = 0; x < level.Columns(); ++x)
                    {
                        const Coordinate at{x, y};
                        const Cell cell = CellAt(level, at);
                        // Many cells share a label, so each needs its own id. Counting along the
                        // rows gives a distinct number per cell: with four columns, x 1 and y 2
                        // give 9.
                        const int id = y * level.Columns() + x;
                        const auto click = GUITools::CellButton(LabelOf(cell), id, CellSize);
                        if (click == GUITools::Click::None)
                            continue;
                        // The primary button goes forward through the cycle and the secondary one
                        // backward.
                        const Cell next = click == GUITools::Click::Primary
                                              ? Raise(cell, level.PotInitial(), level.PotLimit())
                                              : Lower(cell, level.PotInitial(), level.PotLimit());
                        // Set can change both lists at once, for instance when a preset turns
                        // void, so both are copied and restored together. Restoring one alone
                        // could leave the cell in both lists or in neither.
                        auto before = std::make_pair(presets, voids);
                        Set(level, at, next);
                        // presets and voids are references into the level, so assigning through
                        // std::tie puts the old lists back into the level itself.
                        if (!Accept(level))
                            std::tie(presets, voids) = std::move(before);
                    }
                    GUITools::Label(" ");
                    GUITools::EndHorizontal();
                }
            }

            // Looks the coordinate up in the presets first, so a cell listed both as preset and as
            // void shows as a preset. A coordinate in neither list is empty.
            static Cell CellAt(LevelConfig& level, Coordinate at)
            {
                for (const auto& preset : level.InitialValues())
                    if (preset.Key == at)
                        return {Cell::Kind::Preset, preset.Value};
                const auto& voids = level.VoidCells();
                if (std::find(voids.begin(), voids.end(), at) != voids.end())
                    return {Cell::Kind::Void};
                return {};
            }

            static std::string LabelOf(const Cell& cell)
            {
                // Presets are stored as exponents and shown as powers: 3 shows as 8. An exponent
                // of 31 sets the sign bit and shows as -2147483648, and 32 wraps round to show 1.
                switch (cell.What)
                {
                case Cell::Kind::Preset:
                    // 2 to the level as a 32-bit integer: the exponent wraps at 32.
                    return std::to_string(
                        static_cast<std::int32_t>(std::uint32_t{1} << (static_cast<std::uint32_t>(cell.Value) & 31u)));
                case Cell::Kind::Void:
                    return "v";
                case Cell::Kind::Empty:
                    break;
                }
                return "e";
            }

            // The cell becomes exactly what it is told: each coordinate listed once, in one list.
            static void Set(LevelConfig& level, Coordinate at, const Cell& cell)
            {
                auto& presets = level.InitialValues();
                auto& voids = level.VoidCells();
                // Removed whatever the new state is, even void, which is added back at the end.
                // That way the coordinate can't be listed twice as a void.
                voids.erase(std::remove(voids.begin(), voids.end(), at), voids.end());
                if (cell.What == Cell::Kind::Preset)
                {
                    // An existing preset is changed in place, which keeps its position in the
                    // list; a new one goes to the end.
                    auto it = std::find_if(presets.begin(), presets.end(), [&](const auto& p) { return p.Key == at; });
                    if (it != presets.end())
                        it->Value = cell.Value;
                    else
                        presets.push_back({at, cell.Value});
                    return;
                }
                // Reached for empty and void cells, neither of which may keep a preset.
                presets.erase(
                    std::remove_if(presets.begin(), presets.end(), [&](const auto& p) { return p.Key == at; }),
                    presets.end());
                if (cell.What == Cell::Kind::Void)
                    voids.push_back(at);
            }
        };

        // Adds or removes a member of a set so that it is checked exactly when it is in the set.
        template <class Set, class T>
        void Include(Set& set, const T& item, bool member)
        {
            // The flag is the membership wanted afterwards, not the state of a checkbox. Callers
            // whose set lists what is switched off have to pass the opposite of the new checkbox
            // state.
            if (member)
                set.Add(item);
            else
                set.Remove(item);
        }

        // Edits the marketing settings. These edits do not touch a level, so they are stored
        // without a check.
        class MarketingEntry final : public GameConfigEntry
        {
        public:
            MarketingEntry(GameConfig& config, Korvane::Utilities::Prefs& prefs)
                : GameConfigEntry(config, prefs, "MarketingEntry")
            {
            }
            std::string Name() const override { return "Marketing"; }

            void Draw() override
            {
                auto& marketing = Config().Marketing();
                // The four excluded fields are drawn by DrawAttribution instead, grouped by
                // platform and masked.
                DrawSimpleFields(marketing, {"AdjustAppGPS", "AdjustSecretGPS", "AdjustAppIOS", "AdjustSecretIOS"});
                DrawAttribution("Android Attribution", marketing.AdjustAppGPS, marketing.AdjustSecretGPS);
                DrawAttribution("iOS Attribution", marketing.AdjustAppIOS, marketing.AdjustSecretIOS);
                GUITools::BeginSection("Max Config");
                DrawSimpleFields(marketing.MaxConfig);
                GUITools::EndSection();
            }

        private:
            // The app token and the five parts of the secret, all masked.
            static void DrawAttribution(const std::string& heading, std::string& app, AdjustSecret& secret)
            {
                GUITools::Label(heading);
                GUITools::BeginSection();
                // Assigned on every pass; while nothing is typed the widget returns the current
                // value, so the assignment changes nothing.
                app = GUITools::MaskedText("App ID", app);
                // Pairs each label with the address of its number, so one loop can edit all five
                // in place. The pointers lead into the caller's secret and are used only during
                // this call.
                const std::pair<const char*, std::int64_t*> parts[] = {{"Secret ID", &secret.SecretId},
                                                                       {"Info 1", &secret.Info1},
                                                                       {"Info 2", &secret.Info2},
                                                                       {"Info 3", &secret.Info3},
                                                                       {"Info 4", &secret.Info4}};
                // The bounds are the full 64-bit range, so no number that fits the type is cut
                // down.
                for (const auto& [label, part] : parts)
                    *part = GUITools::MaskedLongField(label, *part, std::numeric_limits<std::int64_t>::min(),
                                                      std::numeric_limits<std::int64_t>::max(), GUITools::LabelSize);
                GUITools::EndSection();
            }
        };

        // Edits the selected level's magnet schemas, each as a small grid of toggles with a text
        // id. It builds on GameConfigEntry directly, so edits take effect at once, without the
        // refusal and undo of LevelEntry.
        class LevelMagnetsEntry final : public GameConfigEntry
        {
        public:
            // Schemas are drawn on a square of this side.
            static constexpr int GridSize = 5;

            LevelMagnetsEntry(GameConfig& config, Korvane::Utilities::Prefs& prefs)
                : GameConfigEntry(config, prefs, "LevelMagnetsEntry")
            {
            }
            std::string Name() const override { return "Magnets Schemas"; }

            void Draw() override
            {
                LevelConfig* level = Level();
                if (level == nullptr)
                    return;
                auto& schemas = level->MagnetSchemas();
                // Advances only when nothing was removed, as in the loop over number ranges. Here
                // the click alone decides, since no check can bring a schema back.
                for (std::size_t i = 0; i < schemas.size();)
                {
                    GUITools::BeginId(static_cast<int>(i));
                    DrawSchema(schemas[i]);
                    const bool removed = GUITools::Button("Remove", 20);
                    // The erase comes after DrawSchema is done with its reference, which the erase
                    // would leave pointing at another schema or at none.
                    if (removed)
                        schemas.erase(schemas.begin() + static_cast<std::ptrdiff_t>(i));
                    GUITools::Space(15);
                    GUITools::EndId();
                    // The next schema takes this one's place in the same pass.
                    if (!removed)
                        ++i;
                }
                // Adds an empty schema after the loop, so its grid appears on the next pass.
                if (GUITools::Button("Add schema"))
                    schemas.emplace_back();
                if (schemas.empty())
                    GUITools::Label("There is no any schemas for magnet");
            }

        private:
            // Rows count the first component from the bottom, columns the second from the left.
            static void DrawSchema(LevelConfig::MagnetSchema& schema)
            {
                GUITools::BeginSection();
                // Coordinates at or beyond the grid size have no toggle, so drawing the schema
                // removes them from it: 5:0 goes and 4:4 stays. They are collected first because
                // removing from the set while walking it could invalidate the loop.
                std::vector<Coordinate> outside;
                for (const auto& p : schema.Coords)
                    if (p.x >= GridSize || p.y >= GridSize)
                        outside.push_back(p);
                for (const auto& p : outside)
                    schema.Coords.Remove(p);
                // The first component is the row here, whereas in the level grid x is the column.
                // The top row is 4 and its leftmost toggle reads "4:0".
                for (int a = GridSize - 1; a >= 0; --a)
                {
                    GUITools::BeginHorizontal();
                    GUITools::Label(" ");
                    for (int b = 0; b < GridSize; ++b)
                    {
                        const Coordinate p{a, b};
                        const bool was = schema.Coords.Contains(p);
                        const bool now =
                            GUITools::ToggleButton(std::to_string(a) + ":" + std::to_string(b), was, CellSize);
                        // The set lists the cells that are on, so the new toggle state is passed
                        // as it is.
                        if (now != was)
                            Include(schema.Coords, p, now);
                    }
                    GUITools::Label(" ");
                    GUITools::EndHorizontal();
                }
                schema.Id = GUITools::Text("Schema Id", schema.Id);
                GUITools::EndSection();
            }
        };

        // The members of an enumeration in ascending order of their unsigned values.
        template <class E>
        std::vector<const Korvane::Utilities::EnumMember<E>*> UnsignedOrder()
        {
            // The result holds pointers into the enumeration's member table, not copies.
            std::vector<const Korvane::Utilities::EnumMember<E>*> members;
            for (const auto& member : Korvane::Utilities::EnumTraits<E>::Members)
                members.push_back(&member);
            using U = std::make_unsigned_t<std::underlying_type_t<E>>;
            // Compared as unsigned, negative values sort after all the others: a 32-bit -1 counts
            // as 4294967295. The stable sort keeps table order for members that share a value.
            std::stable_sort(members.begin(), members.end(),
                             [](auto a, auto b) { return static_cast<U>(a->Value) < static_cast<U>(b->Value); });
            return members;
        }

        // Draws one volume slider from 0 to 1 for each member of the sound enumeration.
        class AudioEntry final : public GameConfigEntry
        {
        public:
            AudioEntry(GameConfig& config, Korvane::Utilities::Prefs& prefs)
                : GameConfigEntry(config, prefs, "AudioEntry")
            {
            }
            std::string Name() const override { return "Audio Settings"; }

            void Draw() override
            {
                auto& volumes = Config().Audio().SoundVolumes;
                for (const auto* member : UnsignedOrder<Audio::SoundType>())
                {
                    // A sound without an entry shows at full volume. Using find rather than the
                    // index operator keeps drawing from adding entries; one is added only when its
                    // slider is moved.
                    const auto it = volumes.find(member->Value);
                    const float volume = it == volumes.end() ? 1.0f : it->second;
                    if (auto result =
                            NumberSlider(AddSpacesToSentence(member->Name), volume, Utils::ValueRangeAttribute(0, 1)))
                        volumes[member->Value] = *result;
                }
            }
        };

        // Edits which analytics services are on and which events each one leaves out.
        class AnalyticsEntry final : public GameConfigEntry
        {
        public:
            // The event names are fetched once, at construction, and then reused on every pass.
            AnalyticsEntry(GameConfig& config, Korvane::Utilities::Prefs& prefs)
                : GameConfigEntry(config, prefs, "AnalyticsEntry"), _events(Analytics::Events::AllEventNames())
            {
            }
            std::string Name() const override { return "Analytics"; }

            void Draw() override
            {
                auto& analytics = Config().Analytics();
                DrawDriver("Diagnostics Enabled", analytics.DiagnosticEnabled, analytics.DiagnosticIgnores);
                DrawDriver("Game Analytics Enabled", analytics.GameAnalyticsEnabled, analytics.GameAnalyticsIgnores);
                DrawDriver("Firebase Enabled", analytics.FirebaseEnabled, analytics.FirebaseIgnores);
                // The keys are stored on every pass, which leaves them as they are unless the
                // player types a new one.
                analytics.FlurryAndroidApiKey =
                    GUITools::MaskedText(AddSpacesToSentence("FlurryAndroidApiKey"), analytics.FlurryAndroidApiKey);
                analytics.FlurryIosApiKey =
                    GUITools::MaskedText(AddSpacesToSentence("FlurryIosApiKey"), analytics.FlurryIosApiKey);
                DrawDriver("Flurry Enabled", analytics.FlurryEnabled, analytics.FlurryIgnores);
                DrawDriver("Facebook Enabled", analytics.FacebookEnabled, analytics.FacebookIgnores);
            }

        private:
            // Draws one service: its switch and, while it is on, a checkbox per event. The set
            // names the events not sent, so a checked box means the name is absent from it.
            void DrawDriver(const std::string& label, bool& enabled, AnalyticsConfig::Names& ignores)
            {
                // Names missing from the event list would have no checkbox to clear them, so they
                // are dropped, even while the service is off. They are gathered first so the set
                // is not changed while it is walked.
                std::vector<std::string> unknown;
                for (const auto& name : ignores)
                    if (std::find(_events.begin(), _events.end(), name) == _events.end())
                        unknown.push_back(name);
                for (const auto& name : unknown)
                    ignores.Remove(name);
                GUITools::BeginSection();
                const bool on = GUITools::Toggle(label, enabled, GUITools::LabelSize);
                // Uses the state just returned by the toggle, so the event list appears or
                // disappears in the same pass. Switching the service off leaves the ignored names
                // in place for when it is switched on again.
                if (on)
                {
                    GUITools::Label("Supported Events:");
                    for (const auto& name : _events)
                    {
                        const bool sent = !ignores.Contains(name);
                        // Passes the old state on purpose. Unchecking an event that was sent means
                        // sent is true, so the name is added to the ignored set; checking it again
                        // passes false and removes it.
                        if (GUITools::Toggle(name, sent, GUITools::LabelSize) != sent)
                            Include(ignores, name, sent);
                    }
                }
                GUITools::EndSection();
                enabled = on;
            }

            // Serves both as the list of checkboxes and as the test for which ignored names are
            // still known.
            std::vector<std::string> _events;
        };

        // Edits the input block timer and which tutorials may run.
        class TutorialEntry final : public GameConfigEntry
        {
        public:
            TutorialEntry(GameConfig& config, Korvane::Utilities::Prefs& prefs)
                : GameConfigEntry(config, prefs, "TutorialEntry")
            {
            }
            std::string Name() const override { return "Tutorial"; }

            void Draw() override
            {
                auto& tutorial = Config().Tutorial();
                // The slider runs from 0 to 5, and the timer is written only when it is moved.
                if (auto result = NumberSlider(AddSpacesToSentence("InputBlockTimer"), tutorial.InputBlockTimer,
                                               Utils::ValueRangeAttribute(0, 5)))
                    tutorial.InputBlockTimer = *result;
                GUITools::BeginSection("Enabled Tutorials");
                for (const auto* member : UnsignedOrder<Tutorial::TutorialID>())
                {
                    // As with analytics events, the set holds what is switched off. Unchecking an
                    // enabled tutorial therefore passes true and adds it to the set.
                    const bool enabled = !tutorial.Ignores.Contains(member->Value);
                    if (GUITools::Toggle(std::string(member->Name), enabled, GUITools::LabelSize) != enabled)
                        Include(tutorial.Ignores, member->Value, enabled);
                }
                GUITools::EndSection();
            }
        };

        // Draws a toggle for each on-off field in the table of platform settings.
        class SpecificPlatformEntry final : public GameConfigEntry
        {
        public:
            SpecificPlatformEntry(GameConfig& config, Korvane::Utilities::Prefs& prefs)
                : GameConfigEntry(config, prefs, "SpecificPlatformEntry")
            {
            }
            std::string Name() const override { return "Platform specific"; }

            void Draw() override
            {
                auto& platform = Config().SpecificPlatform();
                // get_if gives null for a field of another type, so a field that is not a bool is
                // passed over without a widget.
                for (const auto& field : SpecificPlatformConfig::Fields())
                    if (const auto* member = std::get_if<bool SpecificPlatformConfig::*>(&field.Target))
                    {
                        // member points to the pointer-to-member held in the variant, hence two
                        // stars: one reaches that pointer, the other applies it to the object.
                        bool& value = platform.**member;
                        // The label gets 250 units, twice the usual LabelSize.
                        value = GUITools::Toggle(AddSpacesToSentence(field.Name), value, 250);
                    }
            }
        };

        // Sections drawn from a part of the configuration's field tables.
        template <class C>
        class SimpleEntry final : public GameConfigEntry
        {
        public:
            using Part = C& (*)(GameConfig&);
            // The part is given as a function rather than a reference, so the section is looked up
            // in the configuration each time it is drawn. A plain function pointer is enough
            // because the lambdas passed in capture nothing.
            SimpleEntry(GameConfig& config, Korvane::Utilities::Prefs& prefs, std::string className, std::string name,
                        Part part)
                : GameConfigEntry(config, prefs, std::move(className)), _name(std::move(name)), _part(part)
            {
            }
            std::string Name() const override { return _name; }
            // No accept callback is given, so every edit is kept.
            void Draw() override { DrawSimpleFields(_part(Config())); }

        private:
            std::string _name;
            Part _part;
        };
    }

    // Creates the sections in the order they appear on screen. The class names given here and in
    // the entries' constructors form the preference keys, so renaming one makes its section forget
    // whether it was open.
    GameConfigGUI::GameConfigGUI(GameConfig& config, Korvane::Utilities::Prefs& prefs)
        : _config(&config), _prefs(&prefs)
    {
        _entries.push_back(std::make_unique<LevelConfigEntry>(config, prefs));
        _entries.push_back(std::make_unique<MarketingEntry>(config, prefs));
        // The lambda spells out its reference return type; without it a copy would be returned,
        // and the lambda would not convert to Part.
        _entries.push_back(
            std::make_unique<SimpleEntry<PuzzleConfig>>(config, prefs, "PuzzleEntry", "Puzzle Settings",
                                                        [](GameConfig& c) -> PuzzleConfig& { return c.Puzzle(); }));
        _entries.push_back(std::make_unique<LevelGridEntry>(config, prefs));
        _entries.push_back(std::make_unique<LevelMagnetsEntry>(config, prefs));
        _entries.push_back(std::make_unique<SimpleEntry<ProfileConfig>>(
            config, prefs, "ProfileEntry", "Profile", [](GameConfig& c) -> ProfileConfig& { return c.Profile(); }));
        _entries.push_back(std::make_unique<AudioEntry>(config, prefs));
        _entries.push_back(std::make_unique<AnalyticsEntry>(config, prefs));
        _entries.push_back(std::make_unique<TutorialEntry>(config, prefs));
        _entries.push_back(std::make_unique<SpecificPlatformEntry>(config, prefs));
        _entries.push_back(std::make_unique<SimpleEntry<RemoteConfig>>(
            config, prefs, "RemoteConfigEntry", "Remote", [](GameConfig& c) -> RemoteConfig& { return c.Remote(); }));
    }

    GameConfigGUI::~GameConfigGUI() = default;

    // Draws one pass of all sections. Closed ones still draw their heading, so they can be opened.
    void GameConfigGUI::DrawAllEntries()
    {
        for (auto& entry : _entries)
            entry->DoGUILayout();
    }
}
