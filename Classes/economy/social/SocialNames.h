#pragma once

#include <string>

/// The names by which the social window, its lists and the player popup know each page.
namespace social {

inline constexpr char kFriends[] = "好友";
inline constexpr char kFoundFriend[] = "搜索好友";
inline constexpr char kRecommendedFriends[] = "推荐好友";
inline constexpr char kAchievements[] = "成就";
inline constexpr char kBattleLog[] = "战斗记录";
inline constexpr char kInbox[] = "消息盒子";
inline constexpr char kClanRanking[] = "军团排行榜";
inline constexpr char kPlayerRanking[] = "玩家排行榜";
inline constexpr char kRecommendedClans[] = "推荐军团";
inline constexpr char kCreateClan[] = "建立军团";
inline constexpr char kSearchClans[] = "寻找军团";
inline constexpr char kFoundClans[] = "搜索到军团";
inline constexpr char kOwnClan[] = "我的军团";
inline constexpr char kOtherClan[] = "玩家军团";

}  // namespace social

/// The clan that the page kOtherClan shows.
inline std::string nowClanId;
