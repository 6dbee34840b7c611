/*
 * Picks folders by trying fixed places in order, where the first match wins and nothing is cached.
 * The two macros are set at build time; left empty, they switch off the steps that depend on them.
 */
#include "platform/storage/AssetsFolder.h"

#include <cstdlib>

#ifndef NUMBERS_BUILT_ASSETS_DIR
#define NUMBERS_BUILT_ASSETS_DIR ""
#endif
#ifndef NUMBERS_GENERATED_DIR
#define NUMBERS_GENERATED_DIR ""
#endif

namespace Platform
{
    namespace fs = std::filesystem;

    fs::path AssetsFolder::ExecutableFolder()
    {
        std::error_code error;
        const fs::path self = fs::read_symlink("/proc/self/exe", error);
        return error ? fs::path() : self.parent_path();
    }

    fs::path AssetsFolder::Find(const fs::path& given)
    {
        if (!given.empty())
            return given;
        if (const char* value = std::getenv("NUMBERS_ASSETS_DIR"); value && *value)
            return value;
        std::error_code error;
        if (const fs::path folder = ExecutableFolder(); !folder.empty())
            for (const fs::path& candidate : {folder / "assets", folder / ".." / "share" / "numbers" / "assets"})
                if (fs::is_directory(candidate, error))
                    return candidate.lexically_normal();
        if (const fs::path built = NUMBERS_BUILT_ASSETS_DIR; !built.empty() && fs::is_directory(built, error))
            return built;
        // Relative to the working directory and not checked, so a missing folder shows only when
        // something in it is opened.
        return "assets";
    }

    fs::path AssetsFolder::GeneratedFor(const fs::path& assets)
    {
        const fs::path built = NUMBERS_BUILT_ASSETS_DIR;
        const fs::path generated = NUMBERS_GENERATED_DIR;
        std::error_code error;
        // Compares the folders themselves rather than their spelling, so a relative path or a
        // symbolic link to the checkout matches too.
        if (built.empty() || generated.empty() || !fs::equivalent(assets, built, error))
            return {};
        return generated;
    }
}
