/*
 * Shows ads as cards and strips built from the platform's own interface elements, in the first
 * loaded scene. A full-screen ad gets its own canvas with an AdCard, which counts down and reports
 * one end, whether it ran out, was closed or went with its scene. A banner is kept in _banners by
 * unit id, and its BannerStrip clears that entry when the canvas goes. Canvases are removed
 * through SceneObject::Destroy, so they outlast the call that hides or ends them.
 */
#include "platform/sdk/AdCardPresenter.h"

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Graphic.h"
#include "platform/scene/Input.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiFactory.h"

#include <cmath>

namespace Platform
{
    namespace
    {
        constexpr Color CardColor{0.10f, 0.11f, 0.16f, 1};
        constexpr Color StripColor{0.93f, 0.93f, 0.96f, 1};
        constexpr Color Accent{0.98f, 0.72f, 0.20f, 1};

        // The card's countdown, and its end.
        class AdCard : public Component, public IPointerClickHandler
        {
        public:
            void Begin(SceneObject& canvas, AdFormat format, double seconds, Text* countdown,
                       std::function<void()> clicked, std::function<void(AdPresentationEnd)> ended)
            {
                _canvas = &canvas;
                _format = format;
                _remaining = seconds;
                _countdown = countdown;
                _clicked = std::move(clicked);
                _ended = std::move(ended);
                // Puts the first number up at once, without waiting for an Update.
                Show();
            }

            void Close() { End(AdPresentationEnd::ClosedEarly); }

            void Update() override
            {
                // _ended doubles as the running flag: it is empty before Begin and again after
                // End.
                if (!_ended)
                    return;
                _remaining -= Engine::Get().GetClock().UnscaledDeltaTime();
                if (_remaining <= 0)
                {
                    End(AdPresentationEnd::Completed);
                    // Leaves the last number in place; Show would write 0 on a card that is
                    // already on its way out.
                    return;
                }
                Show();
            }

            void OnPointerClick(const PointerEventData&) override
            {
                // A click does not end the ad, and each further click is passed on as well.
                if (_clicked)
                    _clicked();
            }

            void OnDestroy() override
            {
                // Gone with its scene before its end: the ad did not finish.
                _canvas = nullptr;
                // After a normal end _ended is already empty, so this reports nothing twice. The
                // canvas was cleared because it is being torn down already and needs no Destroy.
                End(AdPresentationEnd::ClosedEarly);
            }

        private:
            void Show()
            {
                // Rounded up, so 4.2 seconds left shows 5, and 1 stays until the time is over.
                if (_countdown != nullptr)
                    _countdown->SetText(std::to_string(static_cast<int>(std::ceil(_remaining))));
            }

            void End(AdPresentationEnd end)
            {
                // Emptied before anything else runs, so a second End, from the callback or from
                // OnDestroy, finds nothing to report. The local copy keeps the callback alive
                // during its own call.
                auto ended = std::exchange(_ended, nullptr);
                if (!ended)
                    return;
                // The canvas is queued before the callback runs, so a callback that presents the
                // next ad does so with this one already on its way out.
                if (auto* canvas = std::exchange(_canvas, nullptr))
                    SceneObject::Destroy(*canvas);
                ended(end);
            }

            SceneObject* _canvas = nullptr;
            AdFormat _format = AdFormat::Interstitial;
            double _remaining = 0;
            Text* _countdown = nullptr;
            std::function<void()> _clicked;
            std::function<void(AdPresentationEnd)> _ended;
        };

        // Tells its presenter when the strip goes, with its scene or by a hide.
        class BannerStrip : public Component
        {
        public:
            std::function<void()> Gone;
            void OnDestroy() override
            {
                // Taken out before the call, so it runs at most once; a strip with no callback set
                // is fine.
                if (auto gone = std::exchange(Gone, nullptr))
                    gone();
            }
        };

        Scene* RootScene(SceneManager& scenes)
        {
            auto loaded = scenes.LoadedScenes();
            // Null when no scene is loaded, which both callers check for.
            return loaded.empty() ? nullptr : loaded.front();
        }
    }

    AdCardPresenter::AdCardPresenter(SceneManager& scenes, double showSeconds)
        : _scenes(scenes), _showSeconds(showSeconds)
    {
    }

    void AdCardPresenter::PresentFullScreen(AdFormat format, const std::string& unitId, const std::string& network,
                                            std::function<void()> clicked, std::function<void(AdPresentationEnd)> ended)
    {
        Scene* scene = RootScene(_scenes);
        if (scene == nullptr)
        {
            // Reported before this method returns, so the caller must be ready for its callback
            // during the call.
            ended(AdPresentationEnd::FailedToDisplay);
            return;
        }
        SceneObject& canvas = Ui::CreateCanvas(*scene, "AdCard", CardSortingOrder);
        SceneObject& card = Ui::CreateElement(canvas, "Card", RectLayout::Stretch());
        Ui::CreateImage(card, "Fill", RectLayout::Stretch(-200, -200, -200, -200), {}, CardColor);
        // Only the wording depends on this. The Close button works from the start in both cases,
        // and closing a rewarded ad before its time reports ClosedEarly.
        const bool rewarded = format == AdFormat::Rewarded;
        Ui::CreateText(card, "Kind", RectLayout::At({0.5f, 0.5f}, {0, 260}, {1000, 120}),
                       rewarded ? "Rewarded video" : "Advertisement", 84, Color::White(), FontStyle::Bold)
            .SetRaycastTarget(false);
        // The two escaped bytes are the UTF-8 form of a middle dot, giving "Ad network · " and the
        // unit id when no network is named.
        Ui::CreateText(card, "Network", RectLayout::At({0.5f, 0.5f}, {0, 140}, {1000, 80}),
                       (network.empty() ? std::string("Ad network") : network) + " \xC2\xB7 " + unitId, 40,
                       Color::White().WithAlpha(0.7f))
            .SetRaycastTarget(false);
        Text& countdown = Ui::CreateText(card, "Countdown", RectLayout::At({0.5f, 0.5f}, {0, -80}, {400, 240}), "", 180,
                                         Accent, FontStyle::Bold);
        countdown.SetRaycastTarget(false);
        if (rewarded)
            Ui::CreateText(card, "Hint", RectLayout::At({0.5f, 0.5f}, {0, -260}, {1000, 80}),
                           "Watch to the end for the reward", 40, Color::White().WithAlpha(0.7f))
                .SetRaycastTarget(false);
        Button& close = Ui::CreateButton(card, "Close", RectLayout::At({1, 1}, {-110, -110}, {140, 140}), "RoundedRect",
                                         Color::White().WithAlpha(0.2f), "X", 64);
        auto& ad = card.AddComponent<AdCard>();
        // The reference stays good after this method returns, because it names the component owned
        // by the card, and the button is a child of that same card.
        close.onClick().AddListener([&ad] { ad.Close(); });
        // Comes last because it takes the finished countdown text and moves both callbacks away.
        ad.Begin(canvas, format, _showSeconds, &countdown, std::move(clicked), std::move(ended));
    }

    void AdCardPresenter::ShowBanner(const std::string& unitId, int heightPixels, BannerAnchor anchor)
    {
        // Keeps one banner per unit id. It runs before the scene check, so with no scene loaded
        // the old banner still goes and none replaces it.
        HideBanner(unitId);
        Scene* scene = RootScene(_scenes);
        if (scene == nullptr)
            return;
        SceneObject& canvas = Ui::CreateCanvas(*scene, "AdBanner", BannerSortingOrder);
        const bool top = anchor == BannerAnchor::TopCenter;
        const float height = static_cast<float>(heightPixels);
        // The same value, 1 at the top and 0 at the bottom, serves as anchor and pivot, so the
        // strip lies against its edge and grows inwards.
        SceneObject& strip = Ui::CreateElement(
            canvas, "Strip",
            RectLayout::At({0.5f, top ? 1.0f : 0.0f}, {0, 0}, {1080, height}, {0.5f, top ? 1.0f : 0.0f}));
        Ui::CreateImage(strip, "Fill", RectLayout::Stretch(-200, 0, -200, 0), {}, StripColor);
        // The lettering scales with the strip: a height of 150 gives a size of 60.
        Ui::CreateText(strip, "Label", RectLayout::Stretch(20, 0, 20, 0), "Ad \xC2\xB7 banner", height * 0.4f,
                       Color(0.3f, 0.3f, 0.35f, 1))
            .SetRaycastTarget(false);
        // A replaced canvas is torn down after its successor has been registered under the same
        // id. Comparing the canvas keeps the old strip from erasing the new entry. The callback
        // holds this, so the presenter has to outlive its banners.
        canvas.AddComponent<BannerStrip>().Gone = [this, unitId, object = &canvas] {
            auto found = _banners.find(unitId);
            if (found != _banners.end() && found->second == object)
                _banners.erase(found);
        };
        _banners[unitId] = &canvas;
    }

    void AdCardPresenter::HideBanner(const std::string& unitId)
    {
        auto found = _banners.find(unitId);
        if (found == _banners.end())
            return;
        // Copied out first, since the erase invalidates the iterator. With the entry gone at once,
        // the unit id is free for a new banner while the old canvas still waits to be destroyed.
        SceneObject* canvas = found->second;
        _banners.erase(found);
        SceneObject::Destroy(*canvas);
    }
}
