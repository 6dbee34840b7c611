#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Platform
{
    // Sorting layers order what renderers draw: by layer, then by order within the layer.
    // "Default" always exists; the game sets its layers and their order once at start-up.
    class SortingLayer
    {
    public:
        // The layers, back to front; "Default" is added at the front when missing.
        static void SetLayers(const std::vector<std::string>& backToFront);
        static std::vector<std::string> Layers();
        // A layer's id, stable for the process; an unknown name gives Default's id.
        static int NameToID(std::string_view name);
        static std::string IDToName(int id);
        // The layer's place in the order (higher draws later).
        static int GetLayerValueFromID(int id);
        static int GetLayerValueFromName(std::string_view name) { return GetLayerValueFromID(NameToID(name)); }
    };

    // Render layers (0..31) by name, used by cameras' culling masks and set on object trees.
    // Built in: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI".
    class LayerMask
    {
    public:
        static constexpr int Everything = -1;

        // -1 for an unknown name.
        static int NameToLayer(std::string_view name);
        static std::string LayerToName(int layer);
        // Names a layer; false when the index is outside 0..31.
        static bool SetLayerName(int layer, std::string name);
        static int GetMask(std::initializer_list<std::string_view> names);
        static bool Contains(int mask, int layer) { return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0; }
    };
}
