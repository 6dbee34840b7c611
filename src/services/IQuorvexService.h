#pragma once

namespace Korvane::Orlath
{
    // What the campaign service is to the services that wait for it: the campaign layer's
    // QuorvexService implements it and is bound under it, so consent and the splash can
    // require it without depending on that layer.
    class IQuorvexService
    {
    public:
        virtual ~IQuorvexService() = default;
    };
}
