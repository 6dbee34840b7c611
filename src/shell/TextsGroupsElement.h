#pragma once

#include "platform/async/Task.h"
#include "platform/scene/Component.h"
#include "platform/reactive/Subscription.h"

#include <set>
#include <string>

namespace Platform
{
    class Localize;
    class Text;
}

namespace Korvane::Utilities
{
    // Keeps the localised texts of one group at one font size: after each translation every
    // text of the group may grow no larger than the smallest of them.
    class TextsGroupsElement : public Platform::Component
    {
    public:
        static constexpr float MaxFontSize = 1000;

        void SetGroupName(std::string name) { _groupName = std::move(name); }
        const std::string& GroupName() const { return _groupName; }

    protected:
        void Awake() override;
        void OnEnable() override;
        void OnDestroy() override;

    private:
        // Two frames later, so the texts have been laid out at their new sizes.
        Platform::Task<> Resize();

        static std::set<TextsGroupsElement*>& Elements();

        std::string _groupName;
        Platform::Localize* _localize = nullptr;
        Platform::Text* _text = nullptr;
        Platform::Subscription _localized;
    };
}
