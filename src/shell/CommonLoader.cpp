/*
 * Shows and hides the loader by switching its scene object; keeping it up for MinTimeMs is left to
 * the callers.
 */
#include "shell/CommonLoader.h"

#include "platform/scene/SceneObject.h"

namespace Korvane::Orlath::UI
{
    void CommonLoader::Show()
    {
        Object().SetActive(true);
    }

    void CommonLoader::Hide()
    {
        Object().SetActive(false);
    }
}
