/*
 * Holds a compile-time table that ties a request type to its printable name, its server method and
 * its query keys, and looks rows up by type. HttpProtocolTool takes from a row the method, the
 * query and the tag, so a request is changed here and not in the code that builds the text. The
 * order of the keys in a row is a contract with the callers, who pass bare values that are paired
 * with the keys by position.
 */
#pragma once

#include <cstddef>

#include "protocol/HttpProtocolType.h"

/// A query parameter of a request: a text unless it is made with `number`.
struct RequestParameter {
    // Null marks an unused place in a row; parameterCount relies on that. The key goes into the
    // query as written, without percent encoding, so it must be plain text.
    const char* key = nullptr;
    // HttpProtocolTool::createUrlParam does not read this: it writes numbers and texts alike,
    // through percentEncode.
    bool isNumber = false;

    constexpr RequestParameter() = default;
    // Deliberately not explicit: a bare literal such as "nickname" in a row converts to a text
    // parameter through it.
    constexpr RequestParameter(const char* parameterKey, bool number = false) : key(parameterKey), isNumber(number) {}
};

/// What goes on the wire for one request type. Every request begins with "uid", which is not listed.
struct RequestForm {
    // The fields are filled by position in the REQUEST macro, so their order here and there must
    // stay the same.
    HttpProtocolType type;
    const char* name;
    // Not unique: finishing a placement and finishing an upgrade both send "build.done". A row can
    // therefore be identified by its type, but not by its method.
    const char* method;
    // Four is the most that a row can list; a fifth does not compile. Places that a row leaves out
    // are default-made and keep a null key.
    RequestParameter parameters[4];

    // Counts the keys that are set. The result also serves as the end of a loop from index 0,
    // which is right only because a row fills its places from the front without gaps:
    // "build.place" gives 4, "produce.spells" 3 and "user.login" 0.
    constexpr std::size_t parameterCount() const {
        std::size_t count = 0;
        // The comparison adds 1 for a set key and 0 for an empty place.
        for (const RequestParameter& parameter : parameters) count += parameter.key != nullptr;
        return count;
    }
};

namespace request_table {

// Spares the rows a bare true: number("num") is the same parameter as {"num", true}.
constexpr RequestParameter number(const char* key) { return {key, true}; }

// Shared by the rows that address a map position. Those rows list x before y, and callers must
// pass the two values in that order.
inline constexpr RequestParameter kX = number("x");
inline constexpr RequestParameter kY = number("y");

// Writes the enumerator once and uses it twice, as the value and, through #type, as the text of
// the name, so the two cannot drift apart. A row without parameters leaves the inner braces empty,
// which makes all four places default. The macro is undefined after the table, to keep its short
// name out of the files that include this one.
#define REQUEST(type, method, ...)           \
    RequestForm {                            \
        type, #type, method, { __VA_ARGS__ } \
    }
// A new request type needs a row here, or findRequestForm returns null for it and the text
// functions of HttpProtocolTool give back empty strings. The order of the rows is free as long as
// no type appears twice, but reordering the keys within a row sends the callers' values under the
// wrong names.
inline constexpr RequestForm kForms[] = {
    REQUEST(HTTP_SEND_USER_LOGIN, "user.login"),
    REQUEST(HTTP_SEND_USER_REGISTER, "user.register", "nickname"),
    REQUEST(HTTP_SEND_BUILDER_PLACE, "build.place", kX, kY, "name", "type"),
    REQUEST(HTTP_SEND_BUILDER_MOVE, "build.move", kX, kY, number("to_x"), number("to_y")),
    REQUEST(HTTP_SEND_BUILDER_PLACE_DONE, "build.done", kX, kY),
    REQUEST(HTTP_SEND_BUILDER_LEVEL_UP, "build.levelup", kX, kY),
    REQUEST(HTTP_SEND_BUILDER_LEVEL_UP_DONE, "build.done", kX, kY),
    REQUEST(HTTP_SEND_BUILDER_CANCEL, "build.cancel", kX, kY),
    REQUEST(HTTP_SEND_BUILDER_QUICK_DONE, "build.quick_done", kX, kY),
    REQUEST(HTTP_SEND_BUILDER_GAIN, "build.gain", kX, kY),
    REQUEST(HTTP_RECEIVE_GET_MAP, "map.get_map", "fid"),
    REQUEST(HTTP_RECEIVE_POST_BUILDER_CFG, "config.get_config"),
    REQUEST(HTTP_SEND_PRODUCE_SOLDIER, "produce.soldier", kX, kY, "soldier", number("num")),
    REQUEST(HTTP_SEND_CANCEL, "produce.cancel", kX, kY, "id", "category"),
    REQUEST(HTTP_SEND_PRODUCE_SPELLS, "produce.spells", kX, kY, "spells"),
    REQUEST(HTTP_SEND_PRODUCE_LEVEL_UP, "produce.level_up", kX, kY, "id", "category"),
    REQUEST(HTTP_SEND_GET_ATTACK_INFO, "attack.get_attack_before_info", "oid"),
    REQUEST(HTTP_SEND_SAVE_ATTACK_AFTER_RESULT, "attack.attack_after_result", "oid", number("index"), "result"),
    REQUEST(HTTP_SEND_BUILDER_CLEAR, "build.clear", kX, kY),
    REQUEST(HTTP_SEND_CLEAR_TOMB, "build.clear_tomb"),
    REQUEST(HTTP_SEND_PRODUCE_QUICK_DONE, "produce.quick_done", kX, kY, "category"),
    REQUEST(HTTP_SEND_PRODUCE_LEVEL_UP_QUICK_DONE, "produce.quick_done_level_up", kX, kY),
    REQUEST(HTTP_SEND_GET_EXT_INFO, "mission.get_mission_stars"),
    REQUEST(HTTP_SEND_GET_MISSION_INFO, "mission.get_attack_before_info", "mid"),
    REQUEST(HTTP_SEND_SAVE_MISSION_AFTER_RESULT, "mission.attack_after_result", "mid", "result"),
    REQUEST(HTTP_SEND_TRANSFORM_RESOURCE, "transform.resource", "category", number("num")),
    REQUEST(HTTP_SEND_AWARD, "achievement.award", "aid"),
    REQUEST(HTTP_SEND_ATTACK_RANK, "attack.rank"),
    REQUEST(HTTP_SEND_CLAN_CREATE, "clan.create", "flag", "name", "desc"),
    REQUEST(HTTP_SEND_CLAN_JOIN, "clan.join", "clan", "invite_id"),
    REQUEST(HTTP_SEND_CLAN_LEAVE, "clan.leave"),
    REQUEST(HTTP_SEND_CLAN_ASK_SOLDIER, "clan.ask_soldier"),
    REQUEST(HTTP_SEND_CLAN_SEND_SOLDIER, "clan.send_soldier", "member", "soldier"),
    REQUEST(HTTP_SEND_CLAN_INFO, "clan.info", "clan"),
    REQUEST(HTTP_SEND_CLAN_REFRESH, "clan.refresh"),
    REQUEST(HTTP_SEND_CLAN_RANDOM, "clan.random"),
    REQUEST(HTTP_SEND_CLAN_SEARCH, "clan.search", "clan_name"),
    REQUEST(HTTP_SEND_CLAN_RANK, "attack.clan_rank"),
    REQUEST(HTTP_SEND_CLAN_ADD_ADMIN, "clan.add_admin", "member"),
    REQUEST(HTTP_SEND_CLAN_REMOVE_ADMIN, "clan.remove_admin", "member"),
    REQUEST(HTTP_SEND_CLAN_REMOVE_MEMBER, "clan.remove_member", "member"),
    REQUEST(HTTP_SEND_CLAN_EDIT, "clan.edit", "flag", "desc"),
    REQUEST(HTTP_SEND_ATTACK_RECORD, "attack.record"),
    REQUEST(HTTP_SEND_ATTACK_REVENGE, "attack.revenge", "avenger_id"),
    REQUEST(HTTP_SEND_CLAN_INVITE, "clan.invite", "invite_id"),
    REQUEST(HTTP_SEND_CLAN_INVITE_MESSAGE, "clan.invite_message"),
    REQUEST(HTTP_SEND_REFUSE_INVITE, "clan.refuse_invite", "invite_id"),
    REQUEST(HTTP_SEND_PLATFORM, "user.bind", "platform_name", "platform_id"),
    REQUEST(HTTP_SEND_GET_FRIEND, "friend.get", "friends", "platform"),
    REQUEST(HTTP_SEND_SHOP_BUY, "shop.buy", "category", "id"),
    REQUEST(HTTP_SEND_ATTACK_REFRESH, "attack.refresh"),
    REQUEST(HTTP_SEND_DAILY_AWARD, "task.award", "task_id"),
    REQUEST(HTTP_SEND_TOKEN, "user.token", "token"),
    REQUEST(HTTP_SEND_SCENE_UPDATE, "scene.update", "scene"),
    REQUEST(HTTP_SEND_GET_MISSION, "user.get_mission"),
    REQUEST(HTTP_SEND_CHECK_NICKNAME, "user.check_nickname", "nickname"),
    REQUEST(HTTP_SEND_GET_FRIEND_INFO, "friend.get_friend_info", "fid"),
    REQUEST(HTTP_SEND_CHECK_CLAN, "clan.check_clan", "name", "desc"),
    REQUEST(HTTP_SEND_TUTORIAL, "tutorial.step", number("step")),
    REQUEST(HTTP_SEND_SEND_INVITE, "friend.send_invite", "fid"),
    REQUEST(HTTP_SEND_ACCEPT_INVITE, "friend.accept_invite", "fid", "accept"),
    REQUEST(HTTP_SEND_DEL_FRIEND, "friend.del_friend", "fid"),
    REQUEST(HTTP_SEND_FIND_FRIEND, "friend.find_friend", "sid"),
    REQUEST(HTTP_SEND_RECOMMEND_FRIEND, "friend.recommend_friend"),
    REQUEST(HTTP_SEND_GET_INVITE, "invite.get_invite"),
    REQUEST(HTTP_SEND_SPREAD_CODE_AWARD, "spread_code.award", "code"),
    REQUEST(HTTP_SEND_SPREAD_CODE_AWARD_INDEX, "spread_code.award_inbox", "fid", "type"),
    REQUEST(HTTP_SEND_ACTIVITY_GET, "activity.get"),
    REQUEST(HTTP_SEND_START_ATTACK, "attack.start_attack", "oid"),
    REQUEST(HTTP_SEND_VIEW_VIDEO, "attack.view_video", "index", "end"),
    REQUEST(HTTP_SEND_MAIN_TASK_AWARD, "main_task.award", "tid"),
    REQUEST(HTTP_SEND_SCORE_AWARD, "platform_data.score_award", "type"),
    REQUEST(HTTP_SEND_GET_ACTIVATION_AWARD, "activity.get_activation_award", "code"),
    REQUEST(HTTP_SEND_SIGN_INFO, "sign.sign_info"),
    REQUEST(HTTP_SEND_SIGN_IN, "sign.sign_in"),
    REQUEST(HTTP_SEND_SIGN_RENEW, "sign.sign_renew"),
    REQUEST(HTTP_SEND_PACKAGE_GOODS, "package.goods"),
    REQUEST(HTTP_SEND_PACKAGE_DISPOSE, "package.dispose", "type", "gid"),
    REQUEST(HTTP_SEND_PACKAGE_LOOK, "package.look", "category"),
    REQUEST(HTTP_SEND_PACKAGE_USE, "package.use", kX, kY, "type", "gid"),
    REQUEST(HTTP_SEND_PACKAGE_SKIP, "package.skip", "type", "rid"),
    REQUEST(HTTP_SEND_HERO_LIST, "hero.hero_list"),
    REQUEST(HTTP_SEND_HERO_SWITCH_STATE, "hero.switch_state", "hero"),
    REQUEST(HTTP_SEND_HERO_UPGRADE, "hero.upgrade", "hero"),
    REQUEST(HTTP_SEND_HERO_UPGRADE_SKILL, "hero.upgrade_skill", "hero"),
    REQUEST(HTTP_SEND_HERO_DESTROY, "hero.destroy", "hero"),
    REQUEST(HTTP_SEND_HERO_RECYCLE, "hero.recycle", "hero"),
    REQUEST(HTTP_SEND_HERO_DRAW, "hero.draw", "chips"),
};
#undef REQUEST

}  // namespace request_table

/// The row of a request type; null for a number that is not in use.
constexpr const RequestForm* findRequestForm(HttpProtocolType type) {
    // A plain scan from the top, so of two rows with the same type the first would win. The
    // pointer leads into the static table: it stays valid for the whole run and must not be freed.
    for (const RequestForm& form : request_table::kForms) {
        if (form.type == type) return &form;
    }
    // Callers have to test for this before they touch the row.
    return nullptr;
}
