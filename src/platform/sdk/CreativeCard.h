#pragma once

#include <functional>
#include <string>

namespace Platform
{
    class SceneManager;
    class SceneObject;
    class Text;

    // The desktop's drawing of an in-app creative of the campaign SDK: a card over the game, in
    // the scene "QuorvexCreative", with the campaign's name, Buy and Close. The scene is built
    // on first use and kept, the card hidden between creatives. Main thread only.
    class CreativeCard
    {
    public:
        static constexpr const char* SceneName = "QuorvexCreative";
        static constexpr int SortingOrder = 1001;

        explicit CreativeCard(SceneManager& scenes);
        CreativeCard(const CreativeCard&) = delete;
        CreativeCard& operator=(const CreativeCard&) = delete;

        // Shows the card; answered gets true for Buy and false for Close. A card still waiting
        // for its answer is answered false first.
        void Show(const std::string& campaignName, std::function<void(bool)> answered);
        // Hides the card; one still waiting is answered false.
        void Hide();

    private:
        void Answer(bool bought);

        SceneManager& _scenes;
        SceneObject* _card = nullptr;
        Text* _name = nullptr;
        std::function<void(bool)> _answered;
    };
}
