/*
 * Ties the shared progress card to the spells and binds the extra widgets that its layout names.
 * The base template fills the card and handles its two buttons, while this class only extends the
 * list of bindings.
 */
#pragma once

#include "economy/research/ResearchProgressPanel.h"
#include "scene/Label.h"
#include "scene/Sprite.h"

class LumoBuildPotionsUpGradeIng;
struct LumoBuildPotionsUpGradeIngLoader : LumoBuildLoaderInterface<LumoBuildPotionsUpGradeIng> {};

/// The card of a spell that is being researched.
class LumoBuildPotionsUpGradeIng
    : public ResearchProgressPanel<LumoBuildPotionsUpGradeIng, LumoBuildPotionsUpGradeIngLoader> {
public:
    static constexpr char kLayoutClass[] = "LumoBuildPotionsUpGradeIng";
    static constexpr const UnitFamily* kFamily = &kSpellKinds;

private:
    // Starts from the base's list, which holds the selectors of the finish and exit buttons; a
    // list made from scratch would leave both without a handler. The twelve members are then
    // appended under the names that the layout uses, so a name here has to change together with
    // the layout.
    Bindings bindings() override {
        Bindings all = ResearchProgressPanel::bindings();
        all.insert(all.end(), {
                                  member("pLableInterface", pLableInterface_),
                                  member("pLableAttack", pLableAttack_),
                                  member("pLableProduction", pLableProduction_),
                                  member("pLableConsumption", pLableConsumption_),
                                  member("pLableLevelTime", pLableLevelTime_),
                                  member("pLableLevelTimeName", pLableLevelTimeName_),
                                  member("pSpriteLevel", pSpriteLevel_),
                                  member("pSpriteOil", pSpriteOil_),
                                  member("pSpriteAttack1", pSpriteAttack1_),
                                  member("pSpriteAttack2", pSpriteAttack2_),
                                  member("pSpriteProduction1", pSpriteProduction1_),
                                  member("pSpriteProduction2", pSpriteProduction2_),
                              });
        return all;
    }

    // The layout names these; the card itself is filled by tag.
    engine::Ref<engine::SystemLabel> pLableInterface_, pLableAttack_, pLableProduction_, pLableConsumption_,
        pLableLevelTime_, pLableLevelTimeName_;
    // Each of these needs its entry in bindings(), or it is never set.
    engine::Ref<engine::Sprite> pSpriteLevel_, pSpriteOil_, pSpriteAttack1_, pSpriteAttack2_, pSpriteProduction1_,
        pSpriteProduction2_;
};
