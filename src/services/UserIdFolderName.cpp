#include "services/UserIdFolderName.h"

#include <cstdint>

namespace Korvane::Orlath
{
    namespace
    {
        // '~' and 16 hex digits: a name this function made.
        bool IsDigestName(std::string_view id)
        {
            return id.size() == 17 && id.front() == '~' &&
                   id.find_first_not_of("0123456789abcdef", 1) == std::string_view::npos;
        }

        bool IsSafe(std::string_view id)
        {
            if (IsDigestName(id))
            {
                return true;
            }
            if (id.empty() || id.size() > UserIdFolderNameMaxLength || id == "." || id == "..")
            {
                return false;
            }
            for (const char c : id)
            {
                const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
                const bool digit = c >= '0' && c <= '9';
                if (!letter && !digit && c != '.' && c != '_' && c != '-')
                {
                    return false;
                }
            }
            return true;
        }

        // FNV-1a, 64 bits: the same id gives the same folder on every run and machine.
        std::uint64_t Digest(std::string_view id)
        {
            std::uint64_t hash = 14695981039346656037ull;
            for (const char c : id)
            {
                hash ^= static_cast<unsigned char>(c);
                hash *= 1099511628211ull;
            }
            return hash;
        }
    }

    std::string UserIdFolderName(std::string_view userId)
    {
        if (IsSafe(userId))
        {
            return std::string(userId);
        }
        // '~' is never part of a safe id, so a digest never names the folder of a real id.
        static constexpr char Hex[] = "0123456789abcdef";
        std::uint64_t hash = Digest(userId);
        std::string name(17, '~');
        for (int i = 16; i >= 1; --i)
        {
            name[static_cast<std::size_t>(i)] = Hex[hash & 0xF];
            hash >>= 4;
        }
        return name;
    }
}
