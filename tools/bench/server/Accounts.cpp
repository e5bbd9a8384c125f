#include "Cases.h"

namespace {

constexpr int kQuickAccounts = 25;

}  // namespace

Json benchmarkAccounts(const std::string& program) {
    const Folder folder;
    const ServerProcess server(program, folder.path(), {.limitsAccounts = true});
    int made = 0, refused = 0, unanswered = 0;
    std::string refusal;
    for (int account = 0; account < kQuickAccounts; ++account) {
        const auto reply = fetch({server.address(), kAttackerAddress}, "/passport_publish/fastLogon");
        if (!reply) {
            ++unanswered;
        } else if (reply->value("hret", 1) == 0) {
            ++made;
        } else {
            ++refused;
            refusal = reply->value("detail", "");
        }
    }
    const auto other = fetch({server.address(), kPlayerAddress}, "/passport_publish/fastLogon");
    Json line{{"asked", kQuickAccounts}, {"made", made}, {"refused", refused}};
    if (unanswered > 0) line["unanswered"] = unanswered;
    if (!refusal.empty()) line["refusal"] = refusal;
    line["other_address_made"] = other && other->value("hret", 1) == 0;
    return line;
}
