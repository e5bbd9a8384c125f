/*
 * Defines the shared tables of texts, configuration codes and picture names, and turns an item
 * number into its name or description. Many tables belong together by position, so an entry that
 * is inserted, moved or removed in one must be changed in its partners too. The sizes are part of
 * the types declared in the header and have to be changed there as well. A table with too few
 * entries still compiles and ends in null pointers, so count the entries after an edit.
 */
#include "data/GameConstants.h"

namespace GameConstants {

// The extern declarations in the header give these const tables external linkage; without that
// include they would be local to this file. "button_click" stands at 1 here but at 0 in the battle
// table, so an index into one does not suit the other.
const Texts<13> TownEffectNames = {"coming",        "button_click",       "building_click", "building_putdown",
                                   "building_sell", "building_explosion", "building_begin", "collect_steel",
                                   "collect_oil",   "get_experience",     "level_up",       "get_gems",
                                   "army_finished"};

// Entries 4 to 9 are defence buildings with an attack sound only. Entries 10 to 27 are nine units,
// each with its attack sound followed by its destroy sound: the tank has 12 and 13. The units do
// not stand in the order of TroopCodes, so a troop class cannot serve as an index here.
const Texts<30> BattleEffectNames = {"button_click",
                                     "army_coming",
                                     "fighting_victory",
                                     "fighting_failure",
                                     "machine_gun_attack",
                                     "cannon_attack",
                                     "fire_tower_attack",
                                     "twomode_gun_attack",
                                     "antiaircraft_gun_attack",
                                     "x_tower_attack",
                                     "airplane_attack",
                                     "airplane_destroy",
                                     "tank_attack",
                                     "tank_destroy",
                                     "medicalballoon_attack",
                                     "medicalballoon_destroy",
                                     "airship_attack",
                                     "airship_destroy",
                                     "rifleman_attack",
                                     "rifleman_destroy",
                                     "engineer_attack",
                                     "engineer_destroy",
                                     "bomber_attack",
                                     "bomber_destroy",
                                     "flamethrower_attack",
                                     "flamethrower_destroy",
                                     "swordman_attack",
                                     "swordman_destroy",
                                     "skill_1_attack",
                                     "add_hp"};

// The three theme tables share one order: theme 2 is lava in each of them. A new theme needs an
// entry at the same position in all three. The entries carry no file extension.
const Texts<6> MapThemeTextures = {"Map/lawn", "Map/sandy", "Map/lava", "Map/sand", "Map/glacier", "Map/ocean"};

const Texts<6> MapThemeTextures320 = {"Map/lawn320", "Map/sandy320",   "Map/lava320",
                                      "Map/sand320", "Map/glacier320", "Map/ocean320"};

const Texts<6> LandThemeTextures = {"Land/lawn", "Land/sandy", "Land/lava", "Land/sand", "Land/glacier", "Land/ocean"};

// The brackets are part of the tag, so they need not be added when a message is put together.
const Texts<4> ChatChannelTags = {"【世界】", "【军团】", "【私聊】", "【系统】"};

// The order is that of the reward kinds, not of the items: iron ore is 2 in both tables, but oil
// is 0 here.
const Texts<6> RewardKindNames = {"石油", "宝石", "铁矿", "经验", "英雄", "技能书"};

const Texts<6> ShopTabPictures = {"Shop_Treasure.png", "Shop_Resources.png", "Shop_Decorate.png",
                                  "Shop_Army.png",     "Shop_Defenses.png",  "Shop_Shield.png"};

// The order must follow the Notice enum, as nothing ties the two together but position:
// kActionExpired is 3 and picks the fourth text. A new notice goes at the same place in both, and
// the size in the header grows with it.
const Texts<8> NoticeTexts = {"超过当前资源上限，请升级或建造更多炼油厂",
                              "请先去兵营训练士兵后再进行战斗",
                              "超过当前资源上限，请升级或建造更多钢铁厂",
                              "此操作已经过期",
                              "请先去兵营训练士兵",
                              "援兵发送成功",
                              "援兵发送失败",
                              "好友请求已发送"};

// Items of a kind stand in runs. The troops begin at 47 in the order of TroopNames, so the tank,
// class 3, is item 50. The spells begin at 57 in the order of SpellNames, so class 1, the smoke
// bomb, is item 58. Inserting an item in the middle would shift all later numbers, which is why
// additions belong at the end.
const Texts<76> ItemNames = {
    "主基地",     "工人",       "铁矿",       "钢铁厂",   "油井",     "炼油厂",     "城墙",         "兵营",
    "营地",       "实验室",     "特种工厂",   "军团堡垒", "机枪",     "哨塔",       "巨炮",         "防空炮",
    "喷火塔",     "电磁塔",     "火堆",       "火把",     "稻草堆",   "稻草人",     "中国国旗",     "美国国旗",
    "英国国旗",   "法国国旗",   "俄罗斯国旗", "日本国旗", "韩国国旗", "加拿大国旗", "澳大利亚国旗", "德国国旗",
    "西班牙国旗", "葡萄牙国旗", "路灯",       "石柱",     "粉红花坛", "红色花坛",   "蓝色花坛",     "路标",
    "玩具1",      "玩具2",      "玩具3",      "玩具4",    "钥匙1",    "钥匙2",      "钥匙3",        "刀兵",
    "步枪兵",     "工兵",       "坦克",       "爆破兵",   "巨型飞艇", "火焰喷射兵", "医疗气球",     "战斗机",
    "终极兵",     "空投炸弹",   "烟雾弹",     "幻影坦克", "酸液炸弹", "军号",       "玩具盒雕像",   "大炮雕像",
    "齿轮雕像",   "英文字母",   "十字架旗",   "伊斯兰旗", "六芒星旗", "骷髅旗",     "白旗",         "玩具5",
    "玩具6",      "玩具7",      "玩具8",      "英雄祭坛"};

// Entry for entry the partner of ItemNames, with a text for each item up to 75, the hero altar.
// The first entry is written as two literals without a comma between them, which the compiler
// joins into one; a comma there would shift every later description by one item.
const Texts<76> ItemDescriptions = {
    "主基地是基地的核心建筑，提高主基地的等级可以解锁新建筑建造限制。在战斗中如果你摧毁对手的主基地，你将赢得一颗星星并"
    "赢得战斗胜利，所以你也需要用防御建筑保护你的主基地不被敌人破坏。",
    "工人小屋是工人的住所，建筑建造时需要工人，一个工人只能同时建造一个建筑。",
    "铁矿日夜不停地开采钢铁，记得常来收取。升级后产量和存量都会提高。",
    "钢铁厂储存收获的钢铁。建造或升级钢铁厂可以提高钢铁的储存上限。",
    "油井从地下抽取石油，存满后就会停工。升级后产量和存量都会提高。",
    "炼油厂储存收获的石油。建造或升级炼油厂可以提高石油的储存上限。",
    "城墙可以挡住敌人的地面部队，为防御建筑争取开火时间，但拦不住空中部队。",
    "兵营是训练部队的场所。升级兵营可以解锁新兵种，并加长训练队列。",
    "训练完成的部队在营地待命。营地越多、等级越高，能带上战场的部队就越多。",
    "实验室是升级部队和技能的场所，对部队和技能进行升级，能使其得到强化。",
    "特种工厂是生产技能的建筑，在战斗中使用各种技能可以提高胜利几率。",
    "军团堡垒是军团的驻地。盟友派来的援兵驻扎在这里，既能随你出征，也能守卫基地。",
    "机枪射速快、造价低，是基地最基本的防御建筑，擅长对付零散的步兵。",
    "哨塔居高临下，射程很远，可以同时警戒地面和空中的敌人。",
    "巨炮的炮弹能杀伤一片区域内的地面部队，威力巨大，但装填缓慢。",
    "防空炮是空中部队的克星，但无法攻击地面目标，需要其他防御建筑的掩护。",
    "喷火塔向靠近的敌人喷射烈焰，最适合对付成群的步兵。",
    "电磁塔释放高压电流，即使是重装甲的目标也难以承受。",
    "柴火堆成的火堆。",
    "燃烧的火把。",
    "稻草堆成的稻草堆。",
    "稻草堆成的稻草人。",
    "这是一面中国国旗。",
    "这是一面美国国旗。",
    "这是一面英国国旗。",
    "这是一面法国国旗。",
    "这是一面俄罗斯国旗。",
    "这是一面日本国旗。",
    "这是一面韩国国旗。",
    "这是一面加拿大国旗。",
    "这是一面澳大利亚国旗。",
    "这是一面德国国旗。",
    "这是一面西班牙国旗。",
    "这是一面葡萄牙国旗。",
    "可以照亮周围的路灯。",
    "石头铸成的石柱。",
    "一个漂亮的粉红花坛。",
    "一个漂亮的红色花坛。",
    "一个漂亮的蓝色花坛。",
    "一个老旧的指向路标。",
    "玩具1",
    "玩具2",
    "玩具3",
    "玩具4",
    "钥匙1",
    "钥匙2",
    "钥匙3",
    "刀兵训练快、花费少，会冲向最近的任何建筑。他们只能近身作战，害怕范围攻击。",
    "步枪兵可以隔着城墙射击最近的任何建筑。他们生命值较低，需要前排部队的掩护。",
    "工兵行动迅速，优先抢夺资源建筑。他们不理会防御建筑，很容易被消灭。",
    "坦克装甲厚重，优先攻击防御建筑，能为其他部队吸引火力。缺点是移动缓慢。",
    "爆破兵优先攻击城墙，用炸药为大部队打开缺口。他们十分脆弱，最好跟在坦克后面。",
    "巨型飞艇可以越过城墙，优先轰炸防御建筑。它飞得很慢，要小心防空炮。",
    "火焰喷射兵火力凶猛，会烧毁挡在面前的任何建筑。他们防护薄弱，经不起集中火力。",
    "医疗气球在空中跟随部队，为受伤的地面部队恢复生命。它没有武器，要小心防空炮。",
    "战斗机速度快、火力强，可以越过城墙攻击任何建筑。防空炮是它最大的威胁。",
    "终极兵。",
    "空投炸弹可以轰炸一片区域内的建筑，造成大面积伤害。",
    "烟雾弹可以迷惑一片区域内的防御建筑，使其暂时找不到攻击目标。",
    "幻象坦克可以欺骗敌人的防御建筑，吸引火力，保护主攻部队。",
    "酸液炸弹可以持续腐蚀一片区域内的城墙，为部队打开通路。",
    "军号。",
    "玩具盒雕像是高级装饰物之一，主要作用为：增加清除障碍物时宝石掉落几率。",
    "大炮雕像是高级装饰物之一，主要作用为：增加防御塔攻击力。",
    "齿轮雕像是高级装饰物之一，主要作用为：收获资源时获得额外加成。",
    "英文字母。",
    "这是一面十字架旗。",
    "这是一面伊斯兰旗。",
    "这是一面六芒星旗。",
    "一面海盗丢下的骷髅旗。",
    "这是一面白旗。",
    "玩具5",
    "玩具6",
    "玩具7",
    "玩具8",
    "英雄祭坛是存放英雄的场所，英雄获得后会自动进入英雄祭坛内。"};

// Twenty goals with three tiers each, goal and tier both counted from 0. Goal 6 is the trophy
// count, so its middle tier is entry 3 * 6 + 1 = 19, the one for 1250 trophies. The targets are
// part of the wording, so a changed target needs a changed text.
const Texts<60> AchievementTexts = {"主基地等级提升至3级。",
                                    "主基地等级提升至5级。",
                                    "主基地等级提升至8级。",
                                    "从敌人基地掠夺100万石油。",
                                    "从敌人基地掠夺500万石油。",
                                    "从敌人基地掠夺2000万石油。",
                                    "从敌人基地掠夺100万钢铁。",
                                    "从敌人基地掠夺500万钢铁。",
                                    "从敌人基地掠夺2000万钢铁。",
                                    "在剧情模式中获得50颗星星。",
                                    "在剧情模式中获得100颗星星。",
                                    "在剧情模式中获得150颗星星。",
                                    "移除基地内50个障碍物。",
                                    "移除基地内200个障碍物。",
                                    "移除基地内500个障碍物。",
                                    "解锁新兵种“坦克”。",
                                    "解锁新兵种“医疗气球”。",
                                    "解锁新兵种“飞机”。",
                                    "奖杯数量达到800。",
                                    "奖杯数量达到1250。",
                                    "奖杯数量达到3000。",
                                    "在攻打敌人战斗中胜利20场。",
                                    "在攻打敌人战斗中胜利50场。",
                                    "在攻打敌人战斗中胜利200场。",
                                    "在攻打敌人战斗中摧毁敌人主基地30次。",
                                    "在攻打敌人战斗中摧毁敌人主基地100次。",
                                    "在攻打敌人战斗中摧毁敌人主基地200次。",
                                    "为盟友派出士兵100个。",
                                    "为盟友派出士兵300个。",
                                    "为盟友派出士兵1000个。",
                                    "使用搜索功能，攻打敌人50次。",
                                    "使用搜索功能，攻打敌人200次。",
                                    "使用搜索功能，攻打敌人500次。",
                                    "在战斗中总共使用技能50次。",
                                    "在战斗中总共使用技能150次。",
                                    "在战斗中总共使用技能300次",
                                    "在搜索界面中总共搜索敌人50次。",
                                    "在搜索界面中总共搜索敌人20次。",
                                    "在搜索界面中总共搜索敌人500次。",
                                    "在攻打敌人战斗中获得20次100%胜利的战斗。",
                                    "在攻打敌人战斗中获得50次100%胜利的战斗。",
                                    "在攻打敌人战斗中获得100次100%胜利的战斗。",
                                    "在游戏中消费宝石数量200个。",
                                    "在游戏中消费宝石数量1000个。",
                                    "在游戏中消费宝石数量5000个。",
                                    "在游戏中增加20个好友。",
                                    "在游戏中增加50个好友。",
                                    "在游戏中增加100个好友。",
                                    "在攻打敌人的战斗中投放100个爆破兵。",
                                    "在攻打敌人的战斗中投放300个爆破兵。",
                                    "在攻打敌人的战斗中投放1000个爆破兵。",
                                    "成功防御敌人进攻20次。",
                                    "成功防御敌人进攻50次。",
                                    "成功防御敌人进攻100次。",
                                    "将巨炮等级提升至3级。",
                                    "将巨炮等级提升至5级。",
                                    "将巨炮等级提升至6级。",
                                    "将玩家等级提升至20级。",
                                    "将玩家等级提升至50级。",
                                    "将玩家等级提升至90级。"};

// One icon serves all three tiers of a goal, so text entry 19 belongs to icon 19 / 3 = 6. Only the
// first two numbers are padded with a zero, so a file name cannot be built from the index by one
// pattern.
const Texts<20> AchievementIcons = {
    "Archivement_00.png", "Archivement_01.png", "Archivement_2.png",  "Archivement_3.png",  "Archivement_4.png",
    "Archivement_5.png",  "Archivement_6.png",  "Archivement_7.png",  "Archivement_8.png",  "Archivement_9.png",
    "Archivement_10.png", "Archivement_11.png", "Archivement_12.png", "Archivement_13.png", "Archivement_14.png",
    "Archivement_15.png", "Archivement_16.png", "Archivement_17.png", "Archivement_18.png", "Archivement_19.png"};

// Entry 0 speaks of input in general, 1 to 3 of a nickname that is too long, too short or has
// illegal characters, and 4 to 6 of the clan's name and description.
const Texts<7> NameCheckTexts = {"您的输入不合规范",       "您输入的昵称为过长", "您输入的昵称为过短",
                                 "您输入的昵称有非法字符", "公会昵称不能为空",   "公会名称不合规范",
                                 "公会说明不和规范"};

// One entry longer than TroopCodes, so a loop over both must stop after class 8.
const Texts<10> TroopNames = {"刀兵",     "步枪兵",     "工兵",     "坦克",   "爆破兵",
                              "巨型飞艇", "火焰喷射兵", "医疗气球", "战斗机", "X-MAN"};

// Class 4 has a name here but no entry in SpellCodes, so check the class before looking up its
// code.
const Texts<5> SpellNames = {"空投炸弹", "烟雾弹", "幻象坦克", "酸性炸弹", "冲锋军号"};

// The colon is part of the label, here and in SpellStatLabels, so the value can follow directly.
const Texts<6> TroopStatLabels = {"攻击目标:", "伤害类型:", "攻击类型:", "占用人口:", "训练时间:", "移动速度:"};

const Texts<3> SpellStatLabels = {"伤害类型:", "生产时间:", "使用目标:"};

// Any, defences, resources, walls: an index of 3 gives the walls.
const Texts<4> TargetKindNames = {"任意", "防御", "资源", "城墙"};

// Ground, air, and both: the values are exclusive choices, not flags to be combined.
const Texts<3> AttackDomainNames = {"地面", "空中", "地空"};

const Texts<2> DamageKindNames = {"单体", "群体"};

// The figures, such as 50 friends or 12 hours of shield, are plain text and follow a change of the
// rules only when edited here. Some tips contain a percent sign, so they must not be used as a
// format string. The last two repeat the descriptions of items 9 and 10 word for word; change both
// places together.
const Texts<28> TipTexts = {"战斗中已经投放出的部队不能在战斗结束后收回哦。",
                            "盟友派遣的部队可以参与进攻和防守。",
                            "记得经常升级钢铁厂和炼油厂，以便容纳更多的资源，超出上限的资源会浪费掉哦。",
                            "记得经常查看每日任务和成就，达成后能领取丰厚奖励。",
                            "游戏中可以切换多种地图风格。",
                            "清除场景中的墓碑，能获得一定量的资源。",
                            "搜索目标可以搜索到不在线且没有保护盾的玩家。",
                            "请经常查看战斗记录，进行报仇。",
                            "战斗中掠夺的资源如果超出储存上限将会浪费掉，所以尽量提升钢铁厂和炼油厂的等级。",
                            "为防止别人掠夺自己的资源，可以到商店中购买保护盾。",
                            "游戏中最多可添加50个好友。",
                            "战斗中摧毁对方超过40%，对方将获得12小时保护盾。",
                            "战斗中摧毁对方超过90%，对方将获得16小时保护盾。",
                            "战斗中打爆对方主基地，对方将获得12小时保护盾。",
                            "战斗中被摧毁少于40%且主基地未被打爆，则不获得保护盾。",
                            "战斗中摧毁对手的建筑，会累积摧毁值，当摧毁值达到50%时即可获得一颗星。",
                            "战斗中摧毁对手主基地可以获得一颗星。",
                            "战斗时将对手全部建筑摧毁可以获得三颗星。",
                            "战斗时至少获得一颗星即可获得战斗胜利。",
                            "战斗胜利可以获得相应的奖杯，战斗失败会失去奖杯。",
                            "战斗中只能在对手红色的边界范围之外投放部队。",
                            "空投炸弹可以轰炸一片区域内的建筑，造成大面积伤害。",
                            "烟雾弹可以迷惑敌方一定区域内的防御建筑，使其找不到攻击目标，为进攻部队争取时间。",
                            "幻象坦克可以欺骗敌人的防御建筑，吸引火力，保护主攻部队，为大部队进攻赢得时间。",
                            "酸液炸弹可以让敌人一定范围内的城墙持续掉血，配合空投炸弹有效地打击敌人建筑群。",
                            "巨炮属于范围攻击的防御设施，威力巨大。",
                            "实验室是升级部队和技能的场所，对部队和技能进行升级，能使其得到强化。",
                            "特种工厂是生产技能的建筑，在战斗中使用各种技能可以提高胜利几率。"};

const Texts<4> BuildInfoLayouts = {"lmbBuildinfo/Ui_BuildClassInfo.lmbi", "lmbBuildinfo/Ui_HarvestClassInfo.lmbi",
                                   "lmbBuildinfo/Ui_MineClassInfo.lmbi", "lmbBuildinfo/Ui_DefenseClassInfo.lmbi"};

// With a single entry, 0 is the only valid index; the building class that picks from
// BuildInfoLayouts cannot be used here.
const Texts<1> UpgradeLayouts = {"lmbBuildupgrade/Ui_OilFieldUpGrade.lmbi"};

// Runs parallel to TroopNames: "tank" is at 3, where TroopNames has the tank's name. pictureFor
// relies on such an order, as it returns the entry at the position where the code was found. The
// list paired with these codes therefore needs at least nine entries.
const Texts<9> TroopCodes = {"swordman", "rifleman",     "engineer",       "tank",    "bomber",
                             "airship",  "flamethrower", "medicalballoon", "airplane"};

// The codes count from 1 and the classes from 0, so class 2 has the code "skill_3".
const Texts<4> SpellCodes = {"skill_1", "skill_2", "skill_3", "skill_4"};

// The order is not that of the item numbers: the oil refinery is 0 here but item 5 in ItemNames.
// The main base, the clan castle and the hero altar are not listed, so a search through pictureFor
// for a code outside this table ends in null.
const Texts<16> BuildingCodes = {"oil_refinery", "iron_plant", "antiaircraft_gun", "builder",
                                 "twomode_gun",  "cannon",     "special_house",    "fire_tower",
                                 "wall",         "camp",       "machine_gun",      "iron_ore",
                                 "x_tower",      "laboratory", "barracks",         "oil_field"};

// Numbered from 0, so index and file number agree.
const Texts<6> LevelBadgePictures = {"lv_0.png", "lv_1.png", "lv_2.png", "lv_3.png", "lv_4.png", "lv_5.png"};

// Numbered from 1, so entry 0 is button_1.png and entry 9 is button_10.png.
const Texts<10> ButtonPictures = {"button_1.png", "button_2.png", "button_3.png", "button_4.png", "button_5.png",
                                  "button_6.png", "button_7.png", "button_8.png", "button_9.png", "button_10.png"};

const Texts<5> SpellIconsTiny = {"magic_zuixiao_1.png", "magic_zuixiao_2.png", "magic_zuixiao_3.png",
                                 "magic_zuixiao_4.png", "magic_zuixiao_5.png"};

const Texts<5> SpellIconsSmall = {"magic_xiao_1.png", "magic_xiao_2.png", "magic_xiao_3.png", "magic_xiao_4.png",
                                  "magic_xiao_5.png"};

const Texts<5> SpellIconsLarge = {"magic_da_1.png", "magic_da_2.png", "magic_da_3.png", "magic_da_4.png",
                                  "magic_da_5.png"};

const Texts<2> ReduceButtonPictures = {"button_reduce_0.png", "button_reduce_1.png"};

// Three pictures, unlike the two of the reduce button, so code that steps through pairs does not
// fit this table.
const Texts<3> SpeedUpButtonPictures = {"button_acceleration_0.png", "button_acceleration_1.png",
                                        "button_acceleration_2.png"};

// Starts at 1 while the two tables below start at 0: entry 3 is c_4.png here, but cc_3.png and
// ccc_3.png there.
const Texts<10> CPictures = {"c_1.png", "c_2.png", "c_3.png", "c_4.png", "c_5.png",
                             "c_6.png", "c_7.png", "c_8.png", "c_9.png", "c_10.png"};

const Texts<10> CcPictures = {"cc_0.png", "cc_1.png", "cc_2.png", "cc_3.png", "cc_4.png",
                              "cc_5.png", "cc_6.png", "cc_7.png", "cc_8.png", "cc_9.png"};

const Texts<10> CccPictures = {"ccc_0.png", "ccc_1.png", "ccc_2.png", "ccc_3.png", "ccc_4.png",
                               "ccc_5.png", "ccc_6.png", "ccc_7.png", "ccc_8.png", "ccc_9.png"};

const Texts<5> MmPictures = {"mm_0.png", "mm_1.png", "mm_2.png", "mm_3.png", "mm_4.png"};

// Nine buttons, with the normal picture of button b at 2 * b and the pressed one at 2 * b + 1. The
// clan leader button is number 3 and uses entries 6 and 7. A new button adds two entries, or the
// later pairs would be split.
const Texts<18> SocialButtonPictures = {
    "visit_0.png",        "visit_1.png",        "visitclan_0.png",   "visitclan_1.png",   "Invite_clan_0.png",
    "Invite_clan_1.png",  "clanleader_0.png",   "clanleader_1.png",  "clanelder_0.png",   "clanelder_1.png",
    "kickouf_clan_0.png", "kickouf_clan_1.png", "member_clan_0.png", "member_clan_1.png", "friendadd_0.png",
    "friendadd_1.png",    "frienddelete_0.png", "frienddelete_1.png"};

// Eight tabs in the same pair layout. The inbox pair is entered twice, for tabs 6 and 7, so that
// tab 7 also finds its pictures at 14 and 15; removing the repeat would leave that tab beyond the
// end.
const Texts<16> ClanTabButtonPictures = {"createclan_0.png", "createclan_1.png", "joinclan_0.png", "joinclan_1.png",
                                         "searchclan_0.png", "searchclan_1.png", "topclan_0.png",  "topclan_1.png",
                                         "topplayers_0.png", "topplayers_1.png", "battle_0.png",   "battle_1.png",
                                         "inbox_0.png",      "inbox_1.png",      "inbox_0.png",    "inbox_1.png"};

}  // namespace GameConstants

namespace {

// The number comes from the server's configuration, which may be newer than this table.
std::string itemText(const decltype(GameConstants::ItemNames)& texts, int item) {
    // Numbers 0 to 75 are valid; -1 and 76 both give an empty string. The size is cast to int
    // because in an unsigned comparison a negative number would turn into a huge one. The
    // parameter type includes the size, so only tables as long as ItemNames can be passed.
    return item >= 0 && item < static_cast<int>(texts.size()) ? texts[item] : "";
}

}  // namespace

std::string getDataName(int item) { return itemText(GameConstants::ItemNames, item); }

std::string getDataInfo(int item) { return itemText(GameConstants::ItemDescriptions, item); }
