/*
 * Sizes the plate from the level: 5 columns and 8 rows with a frame of 0.2 give 5.2 by 8.2.
 * SetParts must come before Construct, or no size is set.
 */
#include "screen/NumbersBackground.h"

#include "platform/render/Renderer.h"
#include "rules/INumbersConfig.h"

namespace Korvane::Orlath::Modules::Puzzle
{
    void NumbersBackground::Construct(Puzzles::Numbers::INumbersConfig& config)
    {
        _config = &config;
        if (_parts.Renderer != nullptr)
        {
            _parts.Renderer->SetSize({static_cast<float>(config.Columns()) + _parts.Frame,
                                      static_cast<float>(config.Rows()) + _parts.Frame});
        }
    }
}
