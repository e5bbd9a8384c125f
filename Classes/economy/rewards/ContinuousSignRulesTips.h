#pragma once

#include "scene/Layer.h"

/// The card of one milestone: what so many sign-ins in a row bring.
class SignRulesTipNode : public engine::Node {
public:
    bool init(int index);
};

/// The strip of milestone cards under the sign-in calendar.
class ContinuousSignRulesTips : public engine::Layer {
public:
    ContinuousSignRulesTips();
};
