/*
 * Passes a term through LocalizationManager into the object's Text, again on each language change
 * while active.
 */
#include "platform/localisation/Localize.h"

#include "platform/ui/Graphic.h"
#include "platform/scene/SceneObject.h"
#include "platform/localisation/LocalizationManager.h"

namespace Platform
{
    void Localize::SetTerm(std::string term)
    {
        _term = std::move(term);
        if (IsActiveAndEnabled())
            OnLocalize();
    }

    void Localize::Awake()
    {
        _text = Object().GetComponent<Text>();
        _languageChanged = LocalizationManager::OnLocalizeEvent().Subscribe([this] {
            // A change missed while inactive is made up for by OnEnable.
            if (IsActiveAndEnabled())
                OnLocalize();
        });
    }

    void Localize::OnEnable()
    {
        OnLocalize();
    }

    void Localize::OnDestroy()
    {
        // The handler captures this, so it must not outlive the component.
        _languageChanged.Dispose();
    }

    void Localize::OnLocalize()
    {
        if (_term.empty())
            return;
        // Awake may have found no Text, so look again.
        if (_text == nullptr)
            _text = Object().GetComponent<Text>();
        if (_text != nullptr)
            _text->SetText(LocalizationManager::GetTranslation(_term));
        LocalizeEvent.Raise();
    }
}
