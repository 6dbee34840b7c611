#pragma once

namespace Korvane::Orlath
{
    // The blocking wait overlay shown while a purchase runs; the shell supplies it.
    class IPurchaseLoader
    {
    public:
        virtual ~IPurchaseLoader() = default;
        virtual void Show() = 0;
        virtual void Hide() = 0;
    };
}
