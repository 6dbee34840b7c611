/*
 * Converts platform names to and from the enum and decides which links may be opened. OpenURL
 * checks a link with IsWebLink, records it, then hands it to the handler if one is set.
 */
#include "platform/engine/Application.h"

#include "platform/log/Log.h"

#include <cctype>

namespace Platform
{
    std::optional<AppPlatform> ParseAppPlatform(std::string_view text)
    {
        if (text == "android")
            return AppPlatform::Android;
        if (text == "iphone")
            return AppPlatform::IPhone;
        if (text == "editor")
            return AppPlatform::Editor;
        // The match is exact, so "Android" with a capital gives nothing.
        return std::nullopt;
    }

    std::string_view ToString(AppPlatform platform)
    {
        switch (platform)
        {
        case AppPlatform::Android:
            return "android";
        case AppPlatform::IPhone:
            return "iphone";
        case AppPlatform::Editor:
            return "editor";
        }
        // Reached only by a value outside the enum, such as a cast integer.
        return "unknown";
    }

    Application::Application(AppPlatform platform, std::string version, std::filesystem::path persistentDataPath)
        : _platform(platform), _version(std::move(version)), _dataPath(std::move(persistentDataPath))
    {
    }

    bool Application::IsWebLink(std::string_view url)
    {
        auto scheme = url.find("://");
        if (scheme == std::string_view::npos)
            return false;
        std::string lower;
        for (char c : url.substr(0, scheme))
            lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower != "http" && lower != "https")
            return false;
        if (url.size() == scheme + 3)
            return false;
        for (char c : url)
            if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f)
                return false;
        return true;
    }

    bool Application::OpenURL(const std::string& url)
    {
        if (!IsWebLink(url))
        {
            Log::Error("Refused to open a link that is not http or https: " + url);
            return false;
        }
        // Recorded before the handler runs, so the link stays listed even if the handler returns
        // false.
        _openedUrls.push_back(url);
        return _urlHandler ? _urlHandler(url) : true;
    }
}
