// Holds the game's table of requests against the methods that the server answers.

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include "game/MethodTable.h"
#include "protocol/RequestTable.h"

namespace {

/// The town, its production, the shop and the campaign: the game pays first and tells the server afterwards, so a
/// request that the server cannot answer leaves the two apart until the next load.
constexpr std::string_view kPaidFor[] = {"build.", "produce.", "scene.", "shop.", "transform.", "mission."};

TEST(Protocol, TheServerAnswersEveryRequestThatPaysForSomething) {
    int checked = 0;
    for (const RequestForm& form : request_table::kForms) {
        const std::string_view method = form.method;
        for (const std::string_view family : kPaidFor) {
            if (!method.starts_with(family)) continue;
            ++checked;
            EXPECT_TRUE(server::allMethods().contains(form.method)) << form.name << " " << method;
        }
    }
    EXPECT_GE(checked, 21);
}

/// In the table but sent by nothing in the game, so the server need not know them.
constexpr HttpProtocolType kNeverSent[] = {HTTP_SEND_PLATFORM,    HTTP_SEND_TOKEN,
                                           HTTP_SEND_GET_MISSION, HTTP_SEND_ACTIVITY_GET,
                                           HTTP_SEND_SCORE_AWARD, HTTP_SEND_GET_ACTIVATION_AWARD,
                                           HTTP_SEND_HERO_LIST,   HTTP_SEND_HERO_DESTROY};

TEST(Protocol, TheServerAnswersEveryOtherRequest) {
    for (const RequestForm& form : request_table::kForms) {
        if (std::ranges::find(kNeverSent, form.type) != std::end(kNeverSent)) continue;
        EXPECT_TRUE(server::allMethods().contains(form.method)) << form.name << " " << form.method;
    }
}

}  // namespace
