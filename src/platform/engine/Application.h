#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform
{
    // The platform the game runs as: every path is built, the value picks one at run time.
    enum class AppPlatform : std::int32_t
    {
        Android = 0,
        IPhone = 1,
        Editor = 2,
    };

    // "android", "iphone", "editor"; nothing for anything else.
    std::optional<AppPlatform> ParseAppPlatform(std::string_view text);
    std::string_view ToString(AppPlatform platform);

    // The running application: its platform, version and data folder, the frame-rate and
    // screen settings it asks for, and the URL opener.
    class Application
    {
    public:
        Application(AppPlatform platform, std::string version, std::filesystem::path persistentDataPath);

        AppPlatform Platform() const { return _platform; }
        bool IsEditor() const { return _platform == AppPlatform::Editor; }
        const std::string& Version() const { return _version; }
        // The package identifier the stores know the app by.
        const std::string& Identifier() const { return _identifier; }
        void SetIdentifier(std::string identifier) { _identifier = std::move(identifier); }
        const std::filesystem::path& PersistentDataPath() const { return _dataPath; }

        int TargetFrameRate() const { return _targetFrameRate; }
        void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }
        bool ScreenNeverSleeps() const { return _neverSleep; }
        void SetScreenNeverSleeps(bool never) { _neverSleep = never; }

        // Opens http and https links only; anything else is refused with an error in the log.
        // Without a handler (headless) the link is only recorded.
        bool OpenURL(const std::string& url);
        void SetUrlHandler(std::function<bool(const std::string&)> handler) { _urlHandler = std::move(handler); }
        const std::vector<std::string>& OpenedUrls() const { return _openedUrls; }

        // Puts text on the system clipboard through the window's handler; false without one.
        bool SetClipboardText(const std::string& text) { return _clipboardHandler && _clipboardHandler(text); }
        void SetClipboardHandler(std::function<bool(const std::string&)> handler)
        {
            _clipboardHandler = std::move(handler);
        }

        // Android: moves the host activity to the background; recorded here.
        void MoveTaskToBack() { ++_movedToBack; }
        int MovedToBackCount() const { return _movedToBack; }

        static bool IsWebLink(std::string_view url);

    private:
        AppPlatform _platform;
        std::string _version;
        std::string _identifier = "com.korvane.numbers";
        std::filesystem::path _dataPath;
        int _targetFrameRate = -1;
        bool _neverSleep = false;
        std::function<bool(const std::string&)> _urlHandler;
        std::vector<std::string> _openedUrls;
        std::function<bool(const std::string&)> _clipboardHandler;
        int _movedToBack = 0;
    };
}
