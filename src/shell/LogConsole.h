#pragma once

#include "platform/scene/Component.h"
#include "platform/log/Log.h"
#include "platform/math/Vector2.h"

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace Korvane::Orlath::UI
{
    // The in-game log console: the newest lines of the log, kept from the moment the object
    // wakes, in a window over the game while it is shown.
    class LogConsole : public Platform::Component
    {
    public:
        static constexpr std::size_t MaxLines = 500;

        LogConsole();
        ~LogConsole() override;

        void Show() { _visible = true; }
        void Hide() { _visible = false; }
        bool IsVisible() const { return _visible; }

        // Oldest first, each with the log's prefix for its kind.
        std::vector<std::string> Lines() const;
        void Clear();

        // The GUI pass; nothing while hidden.
        void OnGUI();

    private:
        void Add(Platform::LogType type, std::string_view message);

        bool _visible = false;
        Platform::Vector2 _scroll;
        mutable std::mutex _mutex;
        std::deque<std::string> _lines;
        int _sink = 0;
    };
}
