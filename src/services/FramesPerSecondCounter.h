#pragma once

#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/math/Rect.h"
#include "services/GUITools.h"

#include <vector>

namespace Korvane::Utilities::Diagnostics
{
    // The frame-rate counter of the root scene: the mean rate of the last frames, and a label
    // of it in a corner of the safe area while Display is set. Until it measures, it reports
    // the rate the game asks for.
    class FramesPerSecondCounter : public Platform::Component
    {
    public:
        static constexpr int DefaultFrames = 8;

        int Current() const { return _current; }
        bool Display() const { return _display; }
        void SetDisplay(bool display) { _display = display; }

        // Editor-set: how many frames the mean takes (1 when set to less), and the label's corner.
        void SetFrames(int frames);
        void SetAnchor(TextAnchor anchor) { _anchor = anchor; }

        // One frame that took this many seconds. A frame time that is not a positive number
        // gives no sample.
        void AddFrame(double unscaledDeltaTime);

        // The label's colour: red at 0 fps, green from 60 fps on.
        static Platform::Color ColorFor(int fps);
        Platform::Color TextColor() const { return _color; }
        int FontSize() const { return _fontSize; }
        Platform::Rect SafeArea() const { return _safeArea; }

        // The GUI pass: the label, while Display is set.
        void OnGUI();

    protected:
        void Start() override;
        void LateUpdate() override;
        void OnDestroy() override;

    private:
        void UpdateStyle();

        int _frames = DefaultFrames;
        int _current = 60;
        bool _display = false;
        TextAnchor _anchor = TextAnchor::UpperLeft;
        std::vector<float> _samples = std::vector<float>(DefaultFrames, 0.0f);
        int _index = 0;
        Platform::Color _color = ColorFor(60);
        int _fontSize = 0;
        Platform::Rect _safeArea;
        int _window = 0;
    };
}
