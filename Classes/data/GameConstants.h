#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>

/// The texts, names and picture lists that the whole game shares.
namespace GameConstants {

template <std::size_t Count>
using Texts = std::array<const char*, Count>;

enum Notice {
    kOverOilLimit,
    kTrainBeforeBattle,
    kOverIronLimit,
    kActionExpired,
    kTrainFirst,
    kReinforcementsSent,
    kReinforcementsFailed,
    kFriendRequestSent
};

/// Sound effects preloaded in the town and in battle.
extern const Texts<13> TownEffectNames;
extern const Texts<30> BattleEffectNames;

/// Picture stems by theme: the background halves, the same for a 480 by 320 frame, and the land under a building.
extern const Texts<6> MapThemeTextures;
extern const Texts<6> MapThemeTextures320;
extern const Texts<6> LandThemeTextures;

/// World, clan, private, system.
extern const Texts<4> ChatChannelTags;

/// Oil, gems, iron, experience, hero, skill book.
extern const Texts<6> RewardKindNames;

/// Titles of the shop tabs.
extern const Texts<6> ShopTabPictures;

/// Indexed by Notice.
extern const Texts<8> NoticeTexts;

/// By item number, the "sign" value of the configuration.
extern const Texts<76> ItemNames;
extern const Texts<76> ItemDescriptions;

/// Entry 3 * goal + tier, and the icon by goal.
extern const Texts<60> AchievementTexts;
extern const Texts<20> AchievementIcons;

/// Messages of the nickname and clan-name checks.
extern const Texts<7> NameCheckTexts;

/// By troop class and by spell class; the last of each has no code.
extern const Texts<10> TroopNames;
extern const Texts<5> SpellNames;

/// Stat lines of the troop and spell panels.
extern const Texts<6> TroopStatLabels;
extern const Texts<3> SpellStatLabels;

/// By the configuration's "prefer_target_index", "attack_mode_index" and "damage_mode_index".
extern const Texts<4> TargetKindNames;
extern const Texts<3> AttackDomainNames;
extern const Texts<2> DamageKindNames;

/// Shown on the loading screen.
extern const Texts<28> TipTexts;

/// Layout files of the building panels.
extern const Texts<4> BuildInfoLayouts;
extern const Texts<1> UpgradeLayouts;

/// Configuration names by troop class, by spell class, and of the buildings.
extern const Texts<9> TroopCodes;
extern const Texts<4> SpellCodes;
extern const Texts<16> BuildingCodes;

/// Numbered picture series.
extern const Texts<6> LevelBadgePictures;
extern const Texts<10> ButtonPictures;
extern const Texts<5> SpellIconsTiny;
extern const Texts<5> SpellIconsSmall;
extern const Texts<5> SpellIconsLarge;
extern const Texts<2> ReduceButtonPictures;
extern const Texts<3> SpeedUpButtonPictures;
extern const Texts<10> CPictures;
extern const Texts<10> CcPictures;
extern const Texts<10> CccPictures;
extern const Texts<5> MmPictures;

/// Pairs of a normal and a pressed picture.
extern const Texts<18> SocialButtonPictures;
extern const Texts<16> ClanTabButtonPictures;

// Sprite sheets.
inline constexpr char ShopPicturesSheet[] = "Public_pictures/Ui_ShopPictures.plist";
inline constexpr char NewUnlockerSheet[] = "Public_pictures/Ui_NewUnlocker.plist";
inline constexpr char PublicPicturesSheet[] = "Public_pictures/Ui_PublicPictures.plist";
inline constexpr char BarracksGroupSheet[] = "Public_pictures/Ui_Barracks_Group.plist";
inline constexpr char BuildGroupSheet[] = "Public_pictures/Ui_Build_Group.plist";
inline constexpr char RetainPicturesSheet[] = "Public_pictures/Ui_RetainPictures.plist";
inline constexpr char ArticledragSheet[] = "Public_pictures/Ui_Articledrag.plist";
inline constexpr char SceneSheet[] = "Public_pictures/Ui_scene.plist";
inline constexpr char ChatSheet[] = "Public_pictures/Ui_Chat.plist";
inline constexpr char CheckSheet[] = "Public_pictures/Ui_Check.plist";
inline constexpr char EmoticonSheet[] = "Public_pictures/Ui_Emoticon.plist";

// Sprite frames.
inline constexpr char ArticleNumericalPicture[] = "article_numerical.png";
inline constexpr char ArticleNumerical1Picture[] = "article_numerical_1.png";
inline constexpr char ArticleNumerical0Picture[] = "article_numerical_0.png";
inline constexpr char HitpointsPicture[] = "hitpoints.png";
inline constexpr char DamagePerSecondPicture[] = "damagepersecond.png";
inline constexpr char FarmersPicture[] = "farmers.png";
inline constexpr char Capacity1Picture[] = "capacity_1.png";
inline constexpr char OilXPicture[] = "oil_x.png";
inline constexpr char Capacity0Picture[] = "capacity_0.png";
inline constexpr char SteelXPicture[] = "steel_x.png";
inline constexpr char TroopCapacityPicture[] = "troopcapacity.png";
inline constexpr char SpellCapacityPicture[] = "spellcapacity.png";
inline constexpr char UpgradeTimePicture[] = "upgradetime.png";
inline constexpr char ExitButton0Picture[] = "button_exit_0.png";
inline constexpr char ExitButton1Picture[] = "button_exit_1.png";
inline constexpr char UpgradeButton0Picture[] = "button_Upgrade_0.png";
inline constexpr char UpgradeButton1Picture[] = "button_Upgrade_1.png";
inline constexpr char UpgradeButton2Picture[] = "button_Upgrade_2.png";
inline constexpr char Background1Picture[] = "background_1.png";
inline constexpr char CtPicture[] = "c_t.png";

/// The picture that stands where `code` stands among `codes`; null when it is not among them.
inline const char* pictureFor(std::string_view code, std::span<const char* const> codes,
                              std::span<const char* const> pictures) {
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (code == codes[i]) return pictures[i];
    }
    return nullptr;
}

}  // namespace GameConstants

/// The shown name and the description of an item number; empty for a number that the table does not have.
std::string getDataName(int item);
std::string getDataInfo(int item);
