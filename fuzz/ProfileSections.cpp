// Section files' texts, parsed from memory: any bytes load without an error escaping, what a
// section writes reads back into the same text, and a saved game that can be continued plays on.
#include "platform/log/Log.h"
#include "rules/NumbersGame.h"
#include "services/LevelConfig.h"
#include "services/GeneralSection.h"
#include "services/PuzzleSection.h"
#include "services/SettingsSection.h"
#include "services/TutorialSection.h"
#include "utilities/Random.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <type_traits>

using namespace Korvane::Puzzles::Numbers;
namespace Profile = Korvane::Orlath::Profile;

namespace
{
    // The level is made once, by the lambda that initialises the static, and shared by all inputs.
    // It is a default LevelConfig with one default entry added to its number ranges.
    std::shared_ptr<const INumbersConfig> Level()
    {
        static const auto level = [] {
            auto config = std::make_shared<Korvane::Orlath::Configs::LevelConfig>();
            config->NumbersRangeParamsConfigs().emplace_back();
            return config;
        }();
        return level;
    }

    // Continues the saved game for eight random moves. A section with no state, a board of another
    // size than the level's, or no move left is passed over. Both seeds are fixed, so the section
    // alone decides how the run goes.
    void PlayOn(const Profile::Sections::PuzzleSection& section)
    {
        const auto& state = section.State;
        if (!state || state->Columns() != Level()->Columns() || state->Rows() != Level()->Rows() || !state->HasMoves())
            return;
        NumbersGame game(Level(), 1);
        if (const auto& history = section.History)
            game.InitializeGame(state, *history);
        else
            game.InitializeGame(state);
        Korvane::Utilities::Random policy(7);
        for (int move = 0; move < 8; ++move)
        {
            // Fetched anew each turn, so the search for a group looks at the board the last move
            // left.
            const auto& now = *game.State();
            switch (policy.Next(4))
            {
            case 0:
                game.UndoGrid();
                break;
            case 1:
                game.ShuffleGrid(false);
                break;
            case 2:
                game.UnfreezeGrid();
                break;
            default:
                // Shrinks the first group found and leaves the loop at once, so the walk does not
                // go on over a board that has just been played.
                for (const auto p : now.GetPlayableCoords())
                    if (now(p.x, p.y).InGroup())
                    {
                        game.ShrinkGroup(p);
                        break;
                    }
            }
        }
    }

    std::string Text(const Profile::ProfileSection& section)
    {
        return section.Write().dump();
    }

    // Reads text into a new section, writes it, and reads that back into another: both must
    // write the same text, and the second must find no problem.
    template <class Section>
    void RoundTrip(const Profile::SectionJson& object)
    {
        Section section;
        // Problems found by this first reader are not looked at, because the input may be faulty.
        // The second reader must find none, as it reads what the section itself wrote.
        Profile::SectionReader reader(object);
        section.Read(reader);
        const std::string written = Text(section);
        const auto again = Korvane::Utilities::JsonRead::ParseOrdered(written);
        if (!again)
            std::abort();
        Section copy;
        Profile::SectionReader second(*again);
        copy.Read(second);
        if (!second.Problems().empty() || Text(copy) != written)
            std::abort();
        // The call is compiled for the puzzle section alone; PlayOn does not take the other
        // section types, so a plain if would not build.
        if constexpr (std::is_same_v<Section, Profile::Sections::PuzzleSection>)
            PlayOn(section);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = (Platform::Log::SetStderrEnabled(false), true);
    (void)quiet;
    // Without a first byte there is nothing to pick the section by, and size - 1 would wrap round
    // to a huge length.
    if (size == 0)
        return 0;
    // The first byte picks the section the rest becomes.
    const auto parsed =
        Korvane::Utilities::JsonRead::ParseOrdered(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    // A text such as [1] parses but is no object, so it ends here too.
    if (!parsed || !parsed->is_object())
        return 0;
    // The remainder spreads the 256 byte values evenly, 64 to a section. The input 2{} starts with
    // byte 50, and 50 % 4 is 2, so {} is read as a puzzle section.
    switch (data[0] % 4)
    {
    case 0:
        RoundTrip<Profile::Sections::GeneralSection>(*parsed);
        break;
    case 1:
        RoundTrip<Profile::Sections::SettingsSection>(*parsed);
        break;
    case 2:
        RoundTrip<Profile::Sections::PuzzleSection>(*parsed);
        break;
    default:
        RoundTrip<Profile::Sections::TutorialSection>(*parsed);
        break;
    }
    return 0;
}
