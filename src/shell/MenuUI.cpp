/*
 * Runs the menu screen: it fills in the score and the play label, then turns button clicks and the
 * back key into actions. SetReferences and Construct must both come before Initialize, which uses
 * what they store. Play finishes the module through the token and settings opens the popup, both
 * after the same click feedback. Scene references may be null and are then skipped, while the
 * injected objects must be set.
 */
#include "shell/MenuUI.h"

#include "platform/ui/Button.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/Application.h"
#include "platform/scene/Clock.h"
#include "platform/scene/Input.h"
#include "platform/scene/Scene.h"
#include "platform/storage/ResourceStore.h"
#include "platform/ui/Graphic.h"
#include "platform/localisation/LocalizationManager.h"
#include "shell/PopupHelper.h"
#include "shell/PopupSettings.h"
#include "utilities/NumberExtensions.h"

namespace Korvane::Orlath::Modules::Menu
{
    void MenuUI::SetReferences(Platform::Text* bestScore, Puzzle::PopupSettings* settings, Platform::Button* play,
                               Platform::Text* playLabel)
    {
        _bestScore = bestScore;
        _settings = settings;
        _play = play;
        _playLabel = playLabel;
    }

    void MenuUI::Construct(MenuToken& token, ProfileService& profile, Audio::AudioManager& audioManager,
                           VibrationService& vibrationService)
    {
        _token = &token;
        _profile = &profile;
        _audio = &audioManager;
        _vibrationService = &vibrationService;
    }

    void MenuUI::Initialize()
    {
        if (_bestScore != nullptr)
            _bestScore->SetText(Korvane::Utilities::NumberExtensions::ToBigNumberString(
                _profile->Current().BestScore(), Korvane::Utilities::NumberExtensions::ThinSpace));
        _audio->PlayMainTheme();
        // The scene is built with the play term; the choice is made here because it needs the
        // injected profile.
        if (_playLabel != nullptr)
            _playLabel->SetText(
                Platform::LocalizationManager::GetTranslation(_profile->CanContinueGame() ? ContinueTerm : PlayTerm));
    }

    void MenuUI::PlayPuzzle()
    {
        ClickFeedback();
        // The button is disabled before the token finishes, so a second tap does not finish it
        // again.
        if (_play != nullptr)
            _play->SetInteractable(false);
        _token->PlayPuzzle();
    }

    void MenuUI::ShowSettings()
    {
        ClickFeedback();
        if (_settings != nullptr)
            _settings->Show();
    }

    void MenuUI::HideGame()
    {
        auto& app = Root().Resolve<Platform::Application>();
        // On other platforms the back key leaves the app as it is.
        if (app.Platform() == Platform::AppPlatform::Android)
            app.MoveTaskToBack();
    }

    void MenuUI::Update()
    {
        // The popup check takes this object as its container, so the settings popup has to stay
        // below it to hold back the action while open.
        if (Root().Resolve<Platform::Input>().GetBackKeyDown())
            Puzzle::PopupHelper::DoActionIfNoPopupsInContainer(&Object(), [this] { HideGame(); });
    }

    void MenuUI::ClickFeedback()
    {
        _audio->Play(Audio::SoundType::ButtonClick);
        _vibrationService->PerformHaptic(HapticTypes::LightImpact);
    }
}
