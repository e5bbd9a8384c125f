// Holds the game's table of requests against the methods that the server answers.

#include <gtest/gtest.h>

#include <string_view>

#include "core/Methods.h"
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

}  // namespace
