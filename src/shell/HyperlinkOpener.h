#pragma once

#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Input.h"

namespace Platform
{
    class Camera;
    class Text;
}

namespace Korvane::Utilities
{
    // Opens the link of a rich text under a click, and colours a link while the pointer is
    // over it.
    class HyperlinkOpener : public Platform::Component, public Platform::IPointerClickHandler
    {
    public:
        static constexpr Platform::Color DefaultHoverColor{0.23529412f, 0.47058824f, 1.0f, 1.0f};

        void SetDoesColorChangeOnHover(bool change) { doesColorChangeOnHover = change; }
        void SetHoverColor(Platform::Color color) { hoverColor = color; }

        void OnPointerClick(const Platform::PointerEventData& eventData) override;

        // The link last coloured, -1 for none.
        int CurrentLink() const { return _pCurrentLink; }

    protected:
        void Awake() override;
        void LateUpdate() override;

    private:
        bool doesColorChangeOnHover = false;
        Platform::Color hoverColor = DefaultHoverColor;
        Platform::Text* _text = nullptr;
        const Platform::Camera* _camera = nullptr;
        int _pCurrentLink = -1;
    };
}
