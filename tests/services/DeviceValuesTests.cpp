/*
 * Checks two small conversions that turn a value into something the outside world accepts: a
 * haptic type into a native preset number, and a user id into a folder name. Both are driven by
 * tables, so a new case is a new row. The folder-name test feeds each result back into the
 * function, because a name must survive being converted again.
 */
#include "services/HapticTypes.h"
#include "services/UserIdFolderName.h"
#include "utilities/Exceptions.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace Korvane::Orlath;

TEST(HapticTypes, EveryPatternMapsOntoItsPresetAndNoneOntoNoPattern)
{
    const std::vector<std::pair<HapticTypes, int>> table = {
        {HapticTypes::Selection, 0},   {HapticTypes::Success, 1},     {HapticTypes::Warning, 2},
        {HapticTypes::Failure, 3},     {HapticTypes::LightImpact, 4}, {HapticTypes::MediumImpact, 5},
        {HapticTypes::HeavyImpact, 6}, {HapticTypes::RigidImpact, 7}, {HapticTypes::SoftImpact, 8},
        {HapticTypes::None, -1},
    };
    for (const auto& [type, preset] : table)
    {
        EXPECT_EQ(HapticTypeExtensions::ToNativeType(type), preset) << static_cast<int>(type);
    }
}

TEST(HapticTypes, AValueOutsideTheEnumerationIsRefusedForTheParameterType)
{
    // -1 is what None maps to as a result, yet as an input it is no enumerator and is refused like
    // 1000.
    for (const int value : {-1, 10, 1000})
    {
        try
        {
            HapticTypeExtensions::ToNativeType(static_cast<HapticTypes>(value));
            ADD_FAILURE() << value << " was accepted";
        }
        catch (const Korvane::Utilities::ArgumentOutOfRangeException& error)
        {
            EXPECT_EQ(error.ParamName(), "type");
            EXPECT_EQ(error.ActualValue(), value);
        }
    }
}

TEST(UserIdFolderName, SafeIdsStandAndAnyOtherBecomesAStableDigest)
{
    struct Case
    {
        std::string Id;
        bool KeptAsIs;
    };
    // The explicit length 8 keeps the embedded NUL in the string; built from the bare literal it
    // would end after three characters.
    const std::vector<Case> cases = {
        {"3f2a9c1e-77b0-4d1e-9a55-0c1d2e3f4a5b", true},
        {"player_7.backup-2", true},
        {"..", false},
        {".", false},
        {"", false},
        {"../x", false},
        {"a/b", false},
        {"a\\b", false},
        {"C:evil", false},
        {"name with space", false},
        {std::string("nul\0byte", 8), false},
        {"caf\xc3\xa9", false},
        {std::string(UserIdFolderNameMaxLength, 'a'), true},
        {std::string(UserIdFolderNameMaxLength + 1, 'a'), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Id);
        const std::string name = UserIdFolderName(c.Id);
        if (c.KeptAsIs)
        {
            EXPECT_EQ(name, c.Id);
            continue;
        }
        // One leading character and sixteen lowercase hex digits make 17. The assertion ends the
        // test on a wrong size, since substr(1) further down throws on an empty name.
        ASSERT_EQ(name.size(), 17u);
        EXPECT_EQ(name.find_first_not_of("0123456789abcdef", 1), std::string::npos);
        EXPECT_EQ(UserIdFolderName(c.Id), name) << "the same id gives the same folder";
        // A real id of the digest's sixteen digits keeps a folder of its own.
        EXPECT_NE(UserIdFolderName(name.substr(1)), name);
        EXPECT_EQ(UserIdFolderName(name), name) << "a folder name stays itself";
    }
    EXPECT_NE(UserIdFolderName("../x"), UserIdFolderName("../y"));
}
