/*
 * Keeps the offer's type and adds it as the "Type" parameter; a booster is first turned into its
 * name.
 */
#include "services/QteEventBase.h"

#include "utilities/EnumExtensions.h"

namespace Korvane::Orlath::Analytics::Events
{
    QteEventBase::QteEventBase(std::string type) : _type(std::move(type))
    {
        AddParam(TypeParam, _type);
    }

    QteEventBase::QteEventBase(Korvane::Orlath::Profile::BoosterType booster)
        : QteEventBase(Korvane::Utilities::EnumExtensions::ToString(booster))
    {
    }
}
