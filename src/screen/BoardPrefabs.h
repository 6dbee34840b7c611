#pragma once

#include "platform/scene/Animator.h"
#include "platform/math/Color.h"

#include <memory>

namespace Platform
{
    class SceneObject;
}

namespace Korvane::Orlath::Modules::Puzzle
{
    // The templates of the board's views, made by code: what the editor would hold as prefabs.
    namespace BoardPrefabs
    {
        // Animator parameters and states of the cell view.
        inline const int FallingHash = Platform::Animator::StringToHash("falling");
        inline const int SelectedHash = Platform::Animator::StringToHash("selected");
        inline const int ExplodeHash = Platform::Animator::StringToHash("explode");
        inline const int MagnetShowHash = Platform::Animator::StringToHash("show");
        inline const int MagnetActivateHash = Platform::Animator::StringToHash("activate");

        // Sorting orders inside a cell, back to front (each view adds a band of its own); the
        // connectors draw under every cell.
        constexpr int ConnectorOrder = 0;
        constexpr int ColorOrder = 1;
        constexpr int GlossOrder = 2;
        constexpr int MagnetOrder = 3;
        constexpr int LabelOrder = 4;
        constexpr int IceOrder = 5;
        constexpr int IceLabelOrder = 6;
        constexpr int SelectedOrder = 7;
        constexpr int BurstOrder = 8;

        const Platform::Color LabelColor = Platform::Color::White();
        const Platform::Color IceLabelColor = Platform::Rgb(0x1E6BB8);

        // A cell view: its colour, gloss, number, magnet, ice with its level, selection marker
        // and burst, with the animator off until the view has grown in.
        void Cell(Platform::SceneObject& object);
        void SideConnector(Platform::SceneObject& object);
        void CornerConnector(Platform::SceneObject& object);
        // Closes the middle of a square of four cells of one group.
        void CornerJoint(Platform::SceneObject& object);

        std::shared_ptr<const Platform::AnimatorController> CellAnimator();
        std::shared_ptr<const Platform::AnimatorController> MagnetAnimator();
        std::shared_ptr<const Platform::AnimatorController> ThawAnimator();
    }
}
