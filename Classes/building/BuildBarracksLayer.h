#pragma once

#include "building/ProductionPanel.h"

/// The panel of the selected barracks. An icon pulses while it is held, and each pulse buys a batch of that troop; the
/// server hears of them when the finger lifts. In the tutorial it has the player queue twenty and finish them.
class BuildBarracksLayer : public ProductionPanel {
public:
    BuildBarracksLayer() : ProductionPanel(kDesign) {}
    bool init();

    void touchEnded(const engine::Touch& touch) override;
    void touchCancelled(const engine::Touch& touch) override;

private:
    static const Design kDesign;

    void fitLockMessages();

    const Queue& queue() const override;
    float timeToFinish() const override;
    Load load() const override;
    bool hasRoomFor(const UnitKind& troop, const Load& load) const override;
    void cancel(const std::string& id) override;
    void openInfo(int index) override;

    void trainingCompleted() override { upDateBarrackLayer(); }
    void upDateBarrackLayer();
    void update() override;

    void press(int index) override;
    /// The pulses have done the buying already.
    void choose(int) override {}
    /// One pulse of the held icon, and its batch.
    void trainArmy();
    void trainArmyIndex();
    void endHold();

    void quickFinish() override;
    void armyInfo(engine::Node* sender) override;
    void cancelTrain(engine::Node* sender) override;
    void closedLayer() override;

    void addTutorialArrow();
    void followTutorial();

    int holdPulseCount_ = 0;
    engine::Sprite* campsFullNotice_ = nullptr;
    engine::Weak<engine::Label> tutorialCounter_;
    bool tutorialGoalDone_ = false;
};
