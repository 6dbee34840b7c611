#pragma once

#include "platform/di/Interfaces.h"
#include "platform/scene/Component.h"
#include "services/AudioManager.h"
#include "services/ProfileService.h"
#include "services/VibrationService.h"
#include "shell/MenuToken.h"

namespace Platform
{
    class Button;
    class Text;
}

namespace Korvane::Orlath::Modules::Puzzle
{
    class PopupSettings;
}

namespace Korvane::Orlath::Modules::Menu
{

    // The menu screen: the best score, play or continue, the settings, and the back key that
    // sends the app to the background.
    class MenuUI : public Platform::Component, public Platform::IInitializable
    {
    public:
        static constexpr const char* PlayTerm = "start.game";
        static constexpr const char* ContinueTerm = "continue.game";

        // Set by the scene builder.
        void SetReferences(Platform::Text* bestScore, Puzzle::PopupSettings* settings, Platform::Button* play,
                           Platform::Text* playLabel);

        void Construct(MenuToken& token, ProfileService& profile, Audio::AudioManager& audioManager,
                       VibrationService& vibrationService);

        void Initialize() override;

        void PlayPuzzle();
        void ShowSettings();
        // Android: the app goes to the background and keeps running.
        void HideGame();

    protected:
        void Update() override;

    private:
        void ClickFeedback();

        Platform::Text* _bestScore = nullptr;
        Puzzle::PopupSettings* _settings = nullptr;
        Platform::Button* _play = nullptr;
        Platform::Text* _playLabel = nullptr;

        MenuToken* _token = nullptr;
        ProfileService* _profile = nullptr;
        Audio::AudioManager* _audio = nullptr;
        VibrationService* _vibrationService = nullptr;
    };
}
