#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Korvane::Orlath
{
    // The user id as a folder name inside "profiles": an id of letters, digits, '.', '_' and
    // '-' (not "." or "..", at most MaxLength characters) stands as it is; any other id, the
    // empty one included, becomes '~' and the 16 hex digits of a stable 64-bit digest of it (such a
    // name stands too, so the mapping can be applied twice).
    std::string UserIdFolderName(std::string_view userId);

    inline constexpr std::size_t UserIdFolderNameMaxLength = 128;
}
