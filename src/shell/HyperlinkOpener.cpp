/*
 * Finds the link under a pointer position in the rich text on the same object and acts on it in
 * two ways. A click opens the link's id as a URL, while the pass after each frame's updates
 * recolours the glyphs of a newly hovered link. Both use the text and the camera that Awake looks
 * up, and both do nothing without a text.
 */
#include "shell/HyperlinkOpener.h"

#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/Application.h"
#include "platform/scene/Clock.h"
#include "platform/scene/Input.h"
#include "platform/scene/Scene.h"
#include "platform/storage/ResourceStore.h"
#include "platform/ui/Graphic.h"
#include "platform/scene/SceneObject.h"

namespace Korvane::Utilities
{
    void HyperlinkOpener::Awake()
    {
        _text = Object().GetComponent<Platform::Text>();
        const Platform::Canvas* canvas = Object().GetComponentInParent<Platform::Canvas>();
        // With no canvas, or an overlay one, the hit test gets a null camera; in the other modes
        // it gets the camera the canvas is drawn with.
        _camera = canvas == nullptr || canvas->renderMode() == Platform::Canvas::RenderMode::ScreenSpaceOverlay
                      ? nullptr
                      : canvas->WorldCamera();
    }

    void HyperlinkOpener::OnPointerClick(const Platform::PointerEventData& eventData)
    {
        if (_text == nullptr)
            return;
        const int link = _text->FindIntersectingLink(eventData.Position, _camera);
        if (link < 0)
            return;
        const auto& ids = _text->LinkIds();
        // The index is checked against the id list as well: index 3 with three ids opens nothing.
        if (static_cast<std::size_t>(link) >= ids.size())
            return;
        // The opener takes web addresses only and refuses anything else with an error.
        Root().Resolve<Platform::Application>().OpenURL(ids[static_cast<std::size_t>(link)]);
    }

    void HyperlinkOpener::LateUpdate()
    {
        if (_text == nullptr)
            return;
        const Platform::Vector2 pointer = Root().Resolve<Platform::Input>().PointerPosition();
        if (!_text->rectTransform().ScreenRect().Contains(pointer))
            return;
        const int link = _text->FindIntersectingLink(pointer, _camera);
        // Staying on the same link returns here, so its glyphs are not coloured again on each
        // frame.
        if (link < 0 || link == _pCurrentLink)
            return;
        _pCurrentLink = link;
        if (!doesColorChangeOnHover)
            return;
        const Platform::Color32 color = hoverColor.ToColor32();
        for (int glyph : _text->LinkGlyphs(link))
            _text->SetGlyphColor(glyph, color);
    }
}
