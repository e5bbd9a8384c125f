#include "headless/ReplyMangler.h"

#include <limits>

#include "core/Log.h"

#include "scene/Director.h"

using namespace engine;

namespace {

/// A held reply comes at the latest after this much game time: a transfer's own time limit.
constexpr float kLongestHold = 60;
/// The servers' checks before the login name no method of the game's.
constexpr char kNoMethod[] = "?";
constexpr const char* kHarmNames[] = {"Dropped", "Retyped", "OutOfRange", "CutOff", "Delayed", "Lost"};

/// Whether the account may play at all, and whether the servers are open to this version, is the servers' word: the
/// game obeys it and stops, as it must. Those members are left alone.
bool isVerdict(const Json& node, bool isCheck) {
    return node.name() == "active" || (isCheck && node.name() == "return_code");
}

/// The places in document order, the root being 0, of the nodes that a harm can take.
void findTargets(const Json& node, ReplyMangler::Harm harm, bool isCheck, size_t& index, std::vector<size_t>& found) {
    const bool fits = harm != ReplyMangler::Harm::OutOfRange || node.isNumber() || node.isString();
    if (index > 0 && fits && !isVerdict(node, isCheck)) found.push_back(index);
    ++index;
    for (const Json& child : node) findTargets(child, harm, isCheck, index, found);
}

/// What stands in for a value of another type.
Json otherType(const Json& value, size_t roll) {
    switch (value.type()) {
        case Json::Type::Number: return roll % 2 ? Json("12abc") : Json::object();
        case Json::Type::String: return roll % 2 ? Json(7) : Json::array({Json("x")});
        case Json::Type::Array: return roll % 2 ? Json("list") : Json::object({{"a", 1}});
        case Json::Type::Object: return roll % 2 ? Json(0) : Json::array({Json(1), Json(2)});
        default: return roll % 2 ? Json(-1) : Json("true");
    }
}

Json outOfRange(size_t roll) {
    constexpr double kHuge = 1e300;
    const Json choices[] = {Json(-1),
                            Json(std::numeric_limits<int>::max()),
                            Json(std::numeric_limits<int64_t>::min()),
                            Json(kHuge),
                            Json(-0.5),
                            Json(999999)};
    return choices[roll % std::size(choices)];
}

/// A copy of the tree with the node that is `target`th in document order changed or, for a drop, left out.
Json rebuilt(const Json& node, size_t& index, size_t target, ReplyMangler::Harm harm, size_t roll, std::string& path) {
    const size_t mine = index++;
    if (mine == target) path = node.name();
    if (mine == target && harm != ReplyMangler::Harm::Dropped) {
        Json changed = harm == ReplyMangler::Harm::Retyped ? otherType(node, roll) : outOfRange(roll);
        changed.setName(node.name());
        return changed;
    }
    if (!node.isArray() && !node.isObject()) return node;
    Json copy = node.isArray() ? Json::array() : Json::object();
    copy.setName(node.name());
    for (const Json& child : node) {
        const bool dropped = index == target && harm == ReplyMangler::Harm::Dropped;
        Json changed = rebuilt(child, index, target, harm, roll, path);
        if (!dropped) copy.add(std::move(changed));
    }
    return copy;
}

}  // namespace

std::string methodOf(const HttpRequest& request) {
    for (const std::string* text : {&request.url, &request.body}) {
        const size_t start = text->find("method=");
        if (start == std::string::npos) continue;
        const size_t from = start + 7;
        return text->substr(from, text->find('&', from) - from);
    }
    return request.tag.empty() ? kNoMethod : request.tag;
}

ReplyMangler::ReplyMangler(uint32_t seed, int percent) : chance_(seed), percent_(percent) {
    Http::inspectReplies([this](HttpResponse& response) { return inspect(response); });
}

ReplyMangler::~ReplyMangler() {
    Http::inspectReplies({});
    releaseAll();
}

void ReplyMangler::release(float seconds) {
    std::vector<Held> due;
    std::erase_if(held_, [&](Held& held) {
        held.waited += seconds;
        if (held.scene == Director::runningScene() && held.waited < kLongestHold) return false;
        due.push_back(std::move(held));
        return true;
    });
    for (Held& held : due) Http::deliver(held.response);
}

void ReplyMangler::releaseAll() {
    for (Held& held : std::exchange(held_, {})) Http::deliver(held.response);
}

bool ReplyMangler::inspect(HttpResponse& response) {
    const std::string method = methodOf(*response.request);
    ++seen_[method];
    if (!response.succeeded() || below(100) >= static_cast<size_t>(percent_)) return true;

    auto harm = static_cast<Harm>(below(kHarms));
    std::optional<Json> body = Json::parse(response.body);
    if ((harm == Harm::Dropped || harm == Harm::Retyped || harm == Harm::OutOfRange) &&
        !(body && spoilMember(*body, harm, method == kNoMethod))) {
        harm = Harm::CutOff;
    } else if (body && harm != Harm::CutOff && harm != Harm::Delayed && harm != Harm::Lost) {
        response.body = body->write();
    }
    ++harmed_[method][kHarmNames[static_cast<int>(harm)]];
    logDebug("spoiled the reply to {}: {}", method, kHarmNames[static_cast<int>(harm)]);
    switch (harm) {
        case Harm::CutOff: response.body.resize(below(response.body.size() + 1)); break;
        case Harm::Lost:
            response.status = 0;
            response.body.clear();
            response.error = "Timeout was reached";
            break;
        case Harm::Delayed: held_.push_back({response, Director::runningScene()}); return false;
        default: break;
    }
    return true;
}

bool ReplyMangler::spoilMember(Json& root, Harm harm, bool isCheck) {
    std::vector<size_t> targets;
    size_t index = 0;
    findTargets(root, harm, isCheck, index, targets);
    if (targets.empty()) return false;
    index = 0;
    std::string name;
    root = rebuilt(root, index, targets[below(targets.size())], harm, below(1000), name);
    logDebug("spoiled: {} \"{}\"", kHarmNames[static_cast<int>(harm)], name);
    return true;
}
