#pragma once

#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/render/OrthographicView.h"
#include "platform/render/SortingLayer.h"

#include <optional>

namespace Platform
{
    // An orthographic camera at its object's position. It draws the renderers of the layers in
    // its culling mask into its pixel rectangle (screen units), cameras by depth.
    class Camera : public Component
    {
    public:
        enum class ClearFlags : int
        {
            SolidColor = 0,
            // Draws over what earlier cameras drew.
            Nothing = 1,
        };

        float OrthographicSize() const { return _size; }
        void SetOrthographicSize(float size) { _size = size; }
        // Screen units; the whole screen by default.
        Rect PixelRect() const;
        void SetPixelRect(Rect rect) { _pixelRect = rect; }
        float Depth() const { return _depth; }
        void SetDepth(float depth) { _depth = depth; }
        int CullingMask() const { return _cullingMask; }
        void SetCullingMask(int mask) { _cullingMask = mask; }
        Color BackgroundColor() const { return _background; }
        void SetBackgroundColor(Color color) { _background = color; }
        ClearFlags clearFlags() const { return _clear; }
        void SetClearFlags(ClearFlags flags) { _clear = flags; }
        float Aspect() const { return View().Aspect(); }

        OrthographicView View() const;
        Vector3 WorldToViewportPoint(Vector3 world) const { return View().WorldToViewportPoint(world); }
        Vector3 ViewportToWorldPoint(Vector3 viewport) const { return View().ViewportToWorldPoint(viewport); }
        Vector3 WorldToScreenPoint(Vector3 world) const { return View().WorldToScreenPoint(world); }
        Vector3 ScreenToWorldPoint(Vector3 screen) const { return View().ScreenToWorldPoint(screen); }

    private:
        float _size = 5;
        // None: the whole screen, however tall it is.
        std::optional<Rect> _pixelRect;
        float _depth = 0;
        int _cullingMask = LayerMask::Everything;
        Color _background{0, 0, 0, 1};
        ClearFlags _clear = ClearFlags::SolidColor;
    };
}
