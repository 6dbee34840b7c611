#pragma once

#include "platform/scene/Component.h"
#include "platform/reactive/Event.h"
#include "platform/reactive/Subscription.h"

#include <string>

namespace Platform
{
    class Text;

    // Binds the text on its object to a term: sets the text to the term's translation when
    // enabled, when the term is switched and when the language changes, and raises
    // LocalizeEvent after each time it set the text.
    class Localize : public Component
    {
    public:
        const std::string& Term() const { return _term; }
        // Switches the term; sets the text at once while the object is active.
        void SetTerm(std::string term);

        // Sets the text from the term now.
        void OnLocalize();

        Event<> LocalizeEvent;

    protected:
        void Awake() override;
        void OnEnable() override;
        void OnDestroy() override;

    private:
        std::string _term;
        Text* _text = nullptr;
        Subscription _languageChanged;
    };
}
