/*
 * Compares the banner's current height with the last inset applied and lays the element out again
 * only on a change.
 */
#include "screen/BannerInset.h"

#include "monetisation/BannerAd.h"
#include "platform/ui/RectTransform.h"
#include "platform/scene/SceneObject.h"

namespace Korvane::Orlath::Modules::Puzzle
{
    void BannerInset::LateUpdate()
    {
        const float inset = _banner != nullptr && _banner->IsShown() ? static_cast<float>(_banner->Height()) : 0.0f;
        // _inset starts at -1, so a first inset of 0 still counts as a change and sets the layout
        // once.
        if (inset == _inset)
            return;
        _inset = inset;
        Platform::RectTransform::Of(Object()).SetLayout(Platform::RectLayout::Stretch(0, inset, 0, 0));
    }
}
