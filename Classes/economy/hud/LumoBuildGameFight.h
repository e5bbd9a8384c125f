#pragma once

#include "economy/host/LumoBuilderInterface.h"
#include "scene/Label.h"
#include "scene/Sprite.h"
#include "widgets/Menu.h"

class LumoBuildGameFight;
struct LumoBuildGameFightLoader : LumoBuildLoaderInterface<LumoBuildGameFight> {};

/// The HUD of every attack: the opponent and what there is to win, the player's stocks, the clock, the score and the
/// cards. When the battle is over it makes way for the result panel.
class LumoBuildGameFight : public LumoBuilderInterface<LumoBuildGameFight, LumoBuildGameFightLoader> {
public:
    static constexpr char kLayoutClass[] = "LumoBuildGameFight";

    void initlayer();
    /// Once a second.
    void update();
    /// The player has confirmed the end of the battle.
    void changeMap();

private:
    using Figure = engine::Ref<engine::BitmapLabel>;

    Bindings bindings() override;

    void showStakes();
    void showStock(engine::Label* label, engine::Node* icon, engine::Node* bar, int amount, int capacity);
    void showClockAndNext();
    void offerNext(bool offered);
    void showResultAfter(float seconds);

    void OnMenuDemandClicked();
    void OnMenueEndClicked();
    void callback_hideMenuDemand() { offerNext(false); }
    void dealyAddSettlement();

    engine::Ref<engine::SystemLabel> name_;
    Figure level_, maxOil_, maxIron_, oil_, iron_, gems_, enemyOil_, enemyIron_;
    Figure winTrophies_, lossTrophies_, timeLeft_, nextPrice_, percentage_;
    engine::Ref<engine::Sprite> stars_, ironBar_, oilBar_;
    engine::Ref<engine::Menu> nextMenu_, endMenu_;
};
