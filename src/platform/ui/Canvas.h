#pragma once

#include "platform/scene/Component.h"

namespace Platform
{
    class Camera;

    // The root of an interface: its elements are drawn in tree order over the world, canvases
    // by their sorting order. A screen canvas covers the whole screen in screen units.
    class Canvas : public Component
    {
    public:
        enum class RenderMode : int
        {
            ScreenSpaceOverlay = 0,
            ScreenSpaceCamera = 1,
            WorldSpace = 2,
        };

        RenderMode renderMode() const { return _mode; }
        void SetRenderMode(RenderMode mode);
        int SortingOrder() const { return _sortingOrder; }
        void SetSortingOrder(int order) { _sortingOrder = order; }
        // The camera of a camera canvas; none for an overlay.
        Camera* WorldCamera() const { return _camera; }
        void SetWorldCamera(Camera* camera) { _camera = camera; }
        bool IsRootCanvas() const;

    private:
        RenderMode _mode = RenderMode::ScreenSpaceOverlay;
        int _sortingOrder = 0;
        Camera* _camera = nullptr;
    };

    // An opacity group: its alpha multiplies the alpha of everything below it, and it decides
    // whether the elements below it take touches and whether its buttons can be used.
    class CanvasGroup : public Component
    {
    public:
        float Alpha() const { return _alpha; }
        void SetAlpha(float alpha) { _alpha = alpha < 0 ? 0 : (alpha > 1 ? 1 : alpha); }
        bool Interactable() const { return _interactable; }
        void SetInteractable(bool interactable) { _interactable = interactable; }
        bool BlocksRaycasts() const { return _blocksRaycasts; }
        void SetBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }

        // The product of the alphas of the enabled groups on the object and above it.
        static float AlphaAt(const SceneObject& object);
        // Whether every enabled group on the object and above it lets the element take touches,
        // or be used.
        static bool RaycastsAt(const SceneObject& object);
        static bool InteractableAt(const SceneObject& object);

    private:
        float _alpha = 1;
        bool _interactable = true;
        bool _blocksRaycasts = true;
    };
}
