#pragma once

#include <string>

#include "scene/Layer.h"

namespace engine {
class Json;
class Label;
}  // namespace engine

class LumoBuildCreateClan;
class LumoBuildGameMenu;
struct struct_MainTask;

/// The pages of the shop. The chooser's buttons carry these numbers as tags.
enum class ShopTab { Chooser, Treasure, Resources, Decorations, Army, Defenses, Shield };

/// What the yes/no dialog asks. Beside a question stands what its argument is, where it has one.
enum class Question {
    LeaveClan = 0,
    JoinClan = 2,       ///< the clan's id
    KickMember = 3,     ///< the member's id
    PromoteMember = 5,  ///< the member's id
    DemoteMember = 6,   ///< the member's id
    DropShield = 8,
    RefuseInvitation = 10,  ///< the invitation's id
    CancelConstruction = 11,
    CancelSpell = 12,  ///< the spell's name
    RemoveDecoration = 13,
    DeleteFriend = 14,  ///< the friend's id
    RefuseFriend = 15,  ///< the requester's id
    EndBattle = 16,
};

/// The tutorial's pointer: degrees clockwise from pointing down, and a place in fractions of the window.
struct ArrowRecord {
    float rotation = 0, x = 0, y = 0;
    float picture = 2;  ///< N of "jc_N.png"
};

/// The panel host, which lies over the map in every game scene. It holds the HUD of the game place and, above that,
/// every open panel, and has one operation to open and one to close each kind. Reach it with `panelHost()`.
///
/// At home, opening a panel pauses touches on the map and the HUD, and closing one resumes them unless two or more
/// popups remain; no count is kept. Each section below names the source file that holds its bodies.
class LumoBuildLayer : public engine::Layer {
public:
    enum HudTag { kHomeHud = 1, kBattleHud = 100, kReplayHud = 101 };

    /// Kinds that share a number replace or close each other.
    enum PopupTag {
        kInfoPopup = 1,
        kShop = 2,
        kSettings = 2,
        kGemOffer = 2,
        kConfirmLayer = 3,
        kBarracks = 4,
        kTroopLevelUp = 5,
        kSpeechBubble = 5,
        kBuildingPopup = 6,
        kSpellFactory = 7,
        kLaboratory = 9,
        kArrow = 10,
        kSpellLevelUp = 11,
        kCampaign = 20,
        kResearchInProgress = 20,
        kPlayerActions = 21,
        kQuestion = 25,
        kClanEditor = 30,
        kFlagPicker = 35,
        kClanBoard = 50,
        kChatWindow = 200,
        kShortfall = 1000,
        kSocialOverlay = 1999,
        kSocialWindow = 2000,
        kShopBackdrop = 123321,
    };

    // --- The host itself (LumoBuildLayer.cpp) ---

    /// The host of the current scene, made on first use. One that no scene takes lasts until the end of the frame.
    static LumoBuildLayer* shareLumoBuild();
    /// Leaves the host to its scene, so that the next scene gets a new one.
    static void setshareLumoBuildNull();

    LumoBuildLayer();

    engine::Layer* getHudContainer() const { return hudContainer_; }
    engine::Layer* getPopupContainer() const { return popupContainer_; }
    /// The open panel with that tag, or null.
    template <class Panel = engine::Node>
    Panel* popup(int tag) const {
        return popupContainer_->child<Panel>(tag);
    }
    /// The chat window, which stays in the container when it closes, counts only while it is shown.
    bool hasOpenPanel() const;

    void paushGameTouch();
    void resumeGameTouch();
    void paushGameMenu();
    void resumeGameMenu();

    /// Has a label count from one number to another, in steps that shrink as it gets near.
    void RollLLabel(engine::Label* label, int from, int to);

    // --- The HUD (LumoBuildLayerHud.cpp) ---

    /// Fills the hub's shop lists and puts up the HUD of the game place.
    void initLumoBuild();
    void addMenuLayer();
    void addFirendLayer();
    /// Null on a visit, in a battle and during the tutorial.
    LumoBuildGameMenu* getTownHud() const;
    void UpdatePlayInfo();
    /// Shows the shield time anew.
    void SetPropter();
    void updateDailySignTipsShow();
    void refreshMainTaskLayer(const struct_MainTask& task);
    /// Folds the side column and slides the main task away, to make room for a building's action menu.
    void tidyHud();

    // --- Dialogs and the tutorial's overlays (LumoBuildLayerDialogs.cpp) ---

    /// The yes/no dialog. Does nothing while one is open.
    void addmessageLayer(Question question, const std::string& id = {});
    void removemessageLayer();
    /// The confirm layer with a number on its button.
    void addMessageLayer(int kind, int shownNumber);
    void removeMessageLayer();
    /// The offer to buy more gems.
    void addenterShopLayer();
    void removeenterShopLayer();
    /// The speech bubble: on the left for kind 0, else on the right.
    void addDialogLayer(int kind, const std::string& text);
    void removeDialogLayer();
    void callDialog() {}
    void addIndicatorLayer(const ArrowRecord& arrow, bool smallBounce = false);
    void removeIndicatorLayer();

    // --- The selected building (LumoBuildLayerBuilding.cpp) ---

    /// Its info popup, or its upgrade popup.
    void addDelegateLayer(bool info);
    void removeDelegateLayer();
    void addInfoLayer();
    void removeInfoLayer();
    void addUpgradeLayer();
    void removeUpgradeLayer();
    void addBarracksLayer();
    void removeBarracksLayer();
    void setBarracksHide();
    void showBarracks();
    /// The spell factory.
    void addSkillLayer();
    void removeSkillLayer();
    void setSkillLayerHide();
    void showSkillLayer();

    // --- Research (LumoBuildLayerResearch.cpp) ---

    /// The laboratory's picker.
    void addSelectUpgradeLayer();
    void removeSelectUpgradeLayer();
    void setSelectUpgradeHide();
    void showSelectUpgrade();
    /// The level panel of a troop or a spell; with `info` it only informs.
    void addCorpsInfoLayer(int troop, bool info);
    void removeCorpsInfoLayer(bool keepPaused);
    void addMagicUpGrade(int spell, bool info);
    void removeMagicUpGrade(bool keepPaused);
    /// The research that runs in the selected building.
    void addQuickFinshLayer();
    void removeQuickFinshLayer();

    // --- Shop and campaign (LumoBuildLayerShop.cpp) ---

    /// `flag` is only handed on to the shop window.
    void addShopLayer(ShopTab tab, bool flag = false);
    void removerShopLayer();
    void removeBlackLayer();
    void addFightChoiceLayer();
    void removeFightChoiceLayer();

    // --- Clans, friends and rankings (LumoBuildLayerSocial.cpp) ---

    /// The social window. The titles choose its tabs; "none" leaves a slot empty.
    void addlimitLayer(const std::string& title, const std::string& second = "none", const std::string& third = "none",
                       int number = 0);
    void removelimitLayer();
    /// What can be done with the player in row `index` of the list `title`.
    void addchildLayer(engine::Vec2 position, const std::string& title, int index);
    void removechildLayer();
    /// The clan editor, showing a flag.
    void addCompleClanLayer(int flag);
    void showCompleClanLayer(int flag);
    void removeCompleClanLayer();
    /// The flag picker, for the panel that creates a clan or else for the clan editor.
    void addClanIconLayer(bool creating, LumoBuildCreateClan* creatingPanel);
    void removeClanIconLayer();
    /// Asks for the clan's news; the board opens with the reply.
    void addNotifyLayer();
    void getNotifyLayer(const engine::Json& reply);
    void removeNotifyLayer();
    /// The nickname panel.
    void createName();

    // --- Settings (LumoBuildLayerSettings.cpp) ---

    void addSettingLayer();
    void removeSettingLayer();
    /// The text panel: -1 the announcement, 0 help, 1 about.
    void addSetLayer(int mode);
    void removeSetLayer();
    void addChangeLayer();
    void removeChangeLayer();

    // --- Rewards and the inventory (LumoBuildLayerRewards.cpp) ---

    void addDayTask();
    void removeDayTask();
    void addDailySignLayer();
    void removeDailySignLayer();
    void addKnapsackLayer();
    void removeKnapsackLayer();

    // --- Heroes (LumoBuildLayerHeroes.cpp) ---

    void addHeroAltarLayer();
    void removeHeroAltarLayer();
    void addLotteryLayer();
    void removeLotteryLayer();
    /// Offers skill books for the duplicate hero of an inbox message.
    void addHeroConvertLayer(int index);
    void removeHeroConvertLayer();

    // --- Chat (LumoBuildLayerChat.cpp) ---

    void addTalkingLayer();
    void removeTalkingLayer();

private:
    enum class Pop : bool { No, Yes };
    enum class Textures : bool { Keep, Drop };

    /// Pauses the game and adds the panel. One that could not be built leaves everything as it was.
    void open(engine::Node* panel, int tag, Pop pop);
    /// Both free the closed panels' textures. `close` resumes the game, `discard` does not.
    void close(int tag);
    void discard(int tag);
    void closeAll(Textures textures = Textures::Drop);
    void closeUnitCard(int tag, bool keepPaused);
    void setPopupActive(int tag, bool active);
    void setGameTouchEnabled(bool enabled);
    void setHudMenuEnabled(bool enabled);
    void callback_RollLLabel(engine::Label* label, int target);
    bool isChatShown() const;

    engine::Layer* const hudContainer_;
    engine::Layer* const popupContainer_;
};

inline LumoBuildLayer& panelHost() { return *LumoBuildLayer::shareLumoBuild(); }
