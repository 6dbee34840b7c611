#pragma once

#include <filesystem>

namespace Platform
{
    // Where the game's assets are, whatever folder it was started from: the folder given (an
    // option), else NUMBERS_ASSETS_DIR, else "assets" beside the executable, else
    // "../share/numbers/assets" beside it, else the checkout's "assets" the build came from.
    // Only the given folder and the variable are taken as they are; the others must exist.
    class AssetsFolder
    {
    public:
        static std::filesystem::path Find(const std::filesystem::path& given = {});
        // The build's folder of the resources it writes ("BuildInfo") when assets is the
        // checkout's assets folder the build came from; empty otherwise (a package carries
        // them in its own assets folder).
        static std::filesystem::path GeneratedFor(const std::filesystem::path& assets);
        // The folder of the running executable; empty when the system does not say.
        static std::filesystem::path ExecutableFolder();
    };
}
