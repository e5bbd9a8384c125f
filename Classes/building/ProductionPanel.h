#pragma once

#include "building/UnitWindow.h"
#include "data/Records.h"
#include "scene/Label.h"

/// What the barracks and the spell factory share: priced icons with info buttons, the building's queue as a row of
/// slots, its clocks, and the button that finishes it for gems. The queue itself belongs to the building, which has the
/// panel redraw after every change.
class ProductionPanel : public UnitWindow {
public:
    /// Claims every touch.
    bool touchBegan(const engine::Touch& touch) override;
    void touchMoved(const engine::Touch& touch) override;
    void touchEnded(const engine::Touch& touch) override;
    void touchCancelled(const engine::Touch& touch) override;

protected:
    using Queue = std::vector<struct_TrainingSomeType>;

    /// The places and texts in which the two differ. Places are fractions of the parent.
    struct Design {
        const UnitFamily* family;
        float titleY;

        engine::Vec2 firstIcon, iconStep;
        Foot foot;
        float infoButtonX;
        /// Stands before the building level that unlocks a kind.
        const char* lockText;
        float lockY;

        /// The queue grows from its head to the left.
        float headX, slotStep;
        engine::Vec2 slotCount;

        const char* totalText;
        float totalY;
        /// Of the total, when the queue will take up the last of the room.
        engine::Color justFullColor;

        float totalTimeY, quickCaptionY, quickButtonY;
        engine::BitmapLabel* (*quickPriceLabel)(std::string);
    };

    /// How much room is taken and how much there is: in housing space for troops, in pieces for spells.
    struct Load {
        int made, queued, capacity, queueLimit;

        int total() const { return made + queued; }
    };

    explicit ProductionPanel(const Design& design) : design_(design) {}

    /// False when no building is selected.
    bool build();
    /// Fills the panel and keeps it up to date from now on.
    void start();
    /// Draws the icons, the queue, the title and the quick-finish button anew.
    void redraw();
    void enableQuickFinish(bool enabled);
    /// Has the spending gate take the price of one unit and queue it.
    void buy(const UnitKind& kind);

    virtual const Queue& queue() const = 0;
    virtual float timeToFinish() const = 0;
    virtual Load load() const = 0;
    virtual bool hasRoomFor(const UnitKind& kind, const Load& load) const = 0;
    virtual void cancel(const std::string& id) = 0;
    virtual void openInfo(int index) = 0;

    virtual void trainingCompleted() = 0;
    /// Shows the clocks and the price of finishing.
    virtual void update();
    virtual void quickFinish();
    /// The sender's tag is the index of the icon, and of the queue entry.
    virtual void armyInfo(engine::Node* sender);
    virtual void cancelTrain(engine::Node* sender);
    void closedLayer() override;

    /// Emptied by every redraw.
    engine::Node* queueRow_ = nullptr;
    std::vector<engine::SystemLabel*> lockMessages_;
    /// The head of the queue waits for room.
    bool stopped_ = false;

private:
    void addKind(int index);
    void addTimerGroup();
    void drawIcons(const Load& load);
    void drawSlots();
    void drawTotal(const Load& load);
    void pressQuickButton(bool pressed);

    const Design& design_;
    int producibleCount_ = 0;
    engine::Node* timerGroup_ = nullptr;
    engine::Label* headTimerLabel_ = nullptr;
    engine::Label* totalTimeLabel_ = nullptr;
    engine::Label* quickPriceLabel_ = nullptr;
    engine::Sprite* quickButton_ = nullptr;
    bool quickEnabled_ = false;
    bool quickPressed_ = false;
};
