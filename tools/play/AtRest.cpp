#include "AtRest.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/Clock.h"
#include "data/DataManager.h"
#include "economy/rewards/DailySign.h"
#include "headless/Failure.h"
#include "headless/HeadlessGame.h"
#include "headless/ReplyMangler.h"
#include "headless/Town.h"
#include "net/Http.h"
#include "scene/Director.h"
#include "sprite/TileMapSprite.h"

using namespace engine;

namespace {

/// The server pays a day's sign-in when it is asked; the game, once the player has taken the reward from its window.
constexpr std::string_view kSignIns[] = {"sign.sign_in", "sign.sign_renew"};

bool isOpen(const Node& node) {
    return dynamic_cast<const DailySign*>(&node) ||
           std::ranges::any_of(node.children(), [](const Ref<Node>& child) { return isOpen(*child); });
}

bool showsSignInWindow() {
    const Scene* scene = Director::runningScene();
    return scene && isOpen(*scene);
}

}  // namespace

AtRestRecord::AtRestRecord(HeadlessGame& game, std::string path) : game_(game), path_(std::move(path)) {
    Http::watchSending([this](const HttpRequest& request) {
        markUndecided("busy");
        if (std::ranges::find(kSignIns, methodOf(request)) != std::end(kSignIns)) rewardHeldBack_ = true;
    });
    Http::inspectReplies([this](HttpResponse& response) {
        if (!response.succeeded()) markUndecided("diverged");
        return true;
    });
    game_.afterEachStep([this] { afterStep(); });
    afterStep();
}

AtRestRecord::~AtRestRecord() {
    game_.afterEachStep({});
    Http::inspectReplies({});
    Http::watchSending({});
}

Json AtRestRecord::read(const std::string& path) {
    std::ifstream file(path);
    if (!file) return {};
    std::stringstream text;
    text << file.rdbuf();
    const std::optional<Json> record = Json::parse(text.str());
    if (!record) fail("{} is damaged", path);
    return *record;
}

void AtRestRecord::afterStep() {
    if (undecided_ == "diverged" || Http::unanswered() > 0) return;
    if (!town::isShown()) return markUndecided("away");
    // The server works out by itself the town that the tutorial leads to.
    if (hub().getIstutoral()) return markUndecided("tutorial");
    if (rewardHeldBack_ && !showsSignInWindow()) rewardHeldBack_ = false;
    if (rewardHeldBack_) return markUndecided("reward");
    // A building on the move or not yet paid for has a tile that the server has not been told.
    const bool unsettled = std::ranges::any_of(hub().allSpriteVector, [](const TileMapSprite* object) {
        return object->isBeingPlaced() || object->getSpriteModel()->builder_isMoved();
    });
    if (unsettled) return markUndecided("moving");
    Json figures = town::gameFigures();
    if (undecided_.empty() && figures == figures_) return;
    undecided_.clear();
    figures_ = std::move(figures);
    // By how many seconds the game's reading of the server's clock is behind it.
    const int64_t behind = Clock::seconds() - hub().getServerTime();
    write(Json::object(
        {{"uid", hub().getUID()}, {"time", Clock::seconds()}, {"clockBehind", behind}, {"figures", figures_}}));
}

void AtRestRecord::markUndecided(const char* why) {
    if (undecided_ == why || undecided_ == "diverged") return;
    undecided_ = why;
    write(Json::object({{"undecided", why}}));
}

void AtRestRecord::write(const Json& record) {
    const std::string fresh = path_ + ".new";
    {
        std::ofstream file(fresh, std::ios::trunc);
        file << record.write();
        if (!file.flush()) fail("cannot write {}", fresh);
    }
    std::error_code error;
    std::filesystem::rename(fresh, path_, error);
    if (error) fail("cannot write {}: {}", path_, error.message());
}
