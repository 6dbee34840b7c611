/*
 * Shares the smallest current font size among the texts with the same group name. Each instance
 * registers itself in one static set; enabling it or a localisation event starts Resize, which
 * waits, then measures the whole group and caps it.
 */
#include "shell/TextsGroupsElement.h"

#include "platform/async/Scheduler.h"
#include "platform/ui/Graphic.h"
#include "platform/scene/SceneObject.h"
#include "platform/localisation/Localize.h"

#include <algorithm>
#include <vector>

namespace Korvane::Utilities
{
    std::set<TextsGroupsElement*>& TextsGroupsElement::Elements()
    {
        static std::set<TextsGroupsElement*> elements;
        return elements;
    }

    void TextsGroupsElement::Awake()
    {
        Elements().insert(this);
        _localize = Object().GetComponent<Platform::Localize>();
        _text = Object().GetComponent<Platform::Text>();
        if (_localize != nullptr)
            _localized = _localize->LocalizeEvent.Subscribe([this] { Scope().Start(Resize()); });
    }

    void TextsGroupsElement::OnEnable()
    {
        Scope().Start(Resize());
    }

    void TextsGroupsElement::OnDestroy()
    {
        _localized.Dispose();
        // The set holds raw pointers, so an element left in it would be dereferenced by a later
        // Resize of another element.
        Elements().erase(this);
    }

    Platform::Task<> TextsGroupsElement::Resize()
    {
        // An inactive object can skip this pass, because OnEnable starts another when it comes
        // back.
        if (!Object().ActiveSelf())
            co_return;
        const Platform::CancellationToken life = DestroyCancellationToken();
        co_await Platform::NextFrame(life);
        co_await Platform::NextFrame(life);

        // Gathered only after the waits, since elements may be added or destroyed during those
        // frames.
        std::vector<TextsGroupsElement*> group;
        for (TextsGroupsElement* element : Elements())
            if (element->_groupName == _groupName && element->_text != nullptr)
                group.push_back(element);
        float size = MaxFontSize;
        // Sizes of 40, 32 and 36 give all three texts a maximum of 32.
        for (TextsGroupsElement* element : group)
            size = std::min(size, element->_text->FontSize());
        for (TextsGroupsElement* element : group)
            element->_text->SetFontSizeMax(size);
    }
}
