#pragma once

#include <string>

#include "economy/research/UnitKind.h"

namespace engine {
class Node;
}

/// Fills the card of a troop or a spell, which is the child with tag 0 of each of the four research layouts.
///
/// They all number their widgets in one order: the title, a line for each statistic, two bars for each statistic (the
/// next level, then the current one), the headers of the rows, their values, and last the foot.
class UnitCard {
public:
    UnitCard(engine::Node& panel, UnitKind kind);

    /// The kind as it is, with its description.
    void showInfo();
    /// What the next level gains, costs and takes.
    void showOffer();
    /// What the research under way gains, and what finishing it now costs.
    void showProgress(const std::string& timeLeft, int gems);

private:
    enum class Gains : bool { Hidden, Shown };

    void showKind(const std::string& title, Gains gains);
    void showStatistic(int number, Gains gains);
    void addDescription();
    /// On the small screen, troop cards scale the labels before that tag; spell cards are left as they are.
    void fitLabels(int endTag);

    bool isTroop() const { return kind_.family == &kTroopKinds; }
    engine::Node* foot(int number) const;
    /// Its place in the foot.
    int descriptionBox() const { return isTroop() ? 4 : 6; }

    engine::Node& content_;
    const UnitKind kind_;
    const int statistics_, rows_;
    const int firstBar_, firstHeader_, firstValue_, firstOfFoot_;
};
