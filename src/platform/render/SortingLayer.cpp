/*
 * Keeps two process-wide name tables, one for sorting layers and one for render layers, each
 * guarded by its own mutex. A sorting layer's id is its index in a list that only grows, while the
 * drawing order is a separate list of ids that SetLayers rebuilds. Ids held by renderers therefore
 * keep their meaning when the order changes.
 */
#include "platform/render/SortingLayer.h"

#include <algorithm>
#include <array>
#include <mutex>

namespace Platform
{
    namespace
    {
        struct Sorting
        {
            std::mutex Mutex;
            // Every name ever known; the id is the index.
            std::vector<std::string> Known{"Default"};
            // The order, as ids.
            std::vector<int> Order{0};

            // Takes no lock itself; callers hold Mutex. It also finds layers that have dropped out
            // of the order.
            int Find(std::string_view name) const
            {
                const auto it = std::find(Known.begin(), Known.end(), name);
                return it == Known.end() ? -1 : static_cast<int>(it - Known.begin());
            }
        };

        Sorting& TheSorting()
        {
            // Built on first use, so it is ready even for calls made during static initialisation.
            static Sorting sorting;
            return sorting;
        }

        struct Names
        {
            std::mutex Mutex;
            // Slots left without a name hold an empty string, such as 3 and everything from 6 up.
            std::array<std::string, 32> ByLayer{"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
        };

        Names& TheNames()
        {
            static Names names;
            return names;
        }
    }

    // Starting from only Default, {"Board", "Fx"} gives the order 0, 1, 2. A later {"Fx",
    // "Default"} gives 2, 0, and "Board" keeps id 1 although it is no longer drawn in a place of
    // its own.
    void SortingLayer::SetLayers(const std::vector<std::string>& backToFront)
    {
        Sorting& s = TheSorting();
        std::lock_guard lock(s.Mutex);
        s.Order.clear();
        if (std::find(backToFront.begin(), backToFront.end(), "Default") == backToFront.end())
        {
            s.Order.push_back(0);
        }
        for (const std::string& name : backToFront)
        {
            int id = s.Find(name);
            if (id < 0)
            {
                id = static_cast<int>(s.Known.size());
                s.Known.push_back(name);
            }
            // A name listed twice keeps its first place.
            if (std::find(s.Order.begin(), s.Order.end(), id) == s.Order.end())
            {
                s.Order.push_back(id);
            }
        }
    }

    std::vector<std::string> SortingLayer::Layers()
    {
        Sorting& s = TheSorting();
        std::lock_guard lock(s.Mutex);
        std::vector<std::string> names;
        for (const int id : s.Order)
        {
            names.push_back(s.Known[id]);
        }
        return names;
    }

    int SortingLayer::NameToID(std::string_view name)
    {
        Sorting& s = TheSorting();
        std::lock_guard lock(s.Mutex);
        const int id = s.Find(name);
        // A known layer that is not in the current order is treated like an unknown name.
        return id < 0 || std::find(s.Order.begin(), s.Order.end(), id) == s.Order.end() ? 0 : id;
    }

    std::string SortingLayer::IDToName(int id)
    {
        Sorting& s = TheSorting();
        std::lock_guard lock(s.Mutex);
        // Unlike NameToID, this still answers for a layer that has left the order; an id never
        // given out yields an empty string.
        return id >= 0 && id < static_cast<int>(s.Known.size()) ? s.Known[id] : std::string();
    }

    int SortingLayer::GetLayerValueFromID(int id)
    {
        Sorting& s = TheSorting();
        std::lock_guard lock(s.Mutex);
        // The result is a position, not an id: with the order 2, 0, id 2 gives 0 and id 0 gives 1.
        // SetLayers keeps id 0 in the order, so the fallback below finds it.
        const auto it = std::find(s.Order.begin(), s.Order.end(), id);
        if (it == s.Order.end())
        {
            // An id no longer in the order sorts like Default.
            return static_cast<int>(std::find(s.Order.begin(), s.Order.end(), 0) - s.Order.begin());
        }
        return static_cast<int>(it - s.Order.begin());
    }

    int LayerMask::NameToLayer(std::string_view name)
    {
        Names& n = TheNames();
        std::lock_guard lock(n.Mutex);
        // Without this test an empty name would match the first unnamed slot.
        if (name.empty())
        {
            return -1;
        }
        const auto it = std::find(n.ByLayer.begin(), n.ByLayer.end(), name);
        return it == n.ByLayer.end() ? -1 : static_cast<int>(it - n.ByLayer.begin());
    }

    std::string LayerMask::LayerToName(int layer)
    {
        Names& n = TheNames();
        std::lock_guard lock(n.Mutex);
        return layer >= 0 && layer < 32 ? n.ByLayer[layer] : std::string();
    }

    bool LayerMask::SetLayerName(int layer, std::string name)
    {
        if (layer < 0 || layer >= 32)
        {
            return false;
        }
        Names& n = TheNames();
        std::lock_guard lock(n.Mutex);
        n.ByLayer[layer] = std::move(name);
        return true;
    }

    // Unknown names add no bit. With the built-in names, "Default" and "UI" give 1 | 32 = 33.
    // NameToLayer locks the mutex on each call, so it must not be held here.
    int LayerMask::GetMask(std::initializer_list<std::string_view> names)
    {
        int mask = 0;
        for (const std::string_view name : names)
        {
            const int layer = NameToLayer(name);
            if (layer >= 0)
            {
                mask |= 1 << layer;
            }
        }
        return mask;
    }
}
