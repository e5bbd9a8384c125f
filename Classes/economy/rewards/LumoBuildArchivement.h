#pragma once

#include <set>

#include "economy/host/LumoBuilderInterface.h"
#include "economy/social/DragScroller.h"

namespace engine {
class Json;
}

class LumoBuildArchivement;
struct LumoBuildArchivementLoader : LumoBuildLoaderInterface<LumoBuildArchivement> {};

/// The achievements in the social window, the claimable ones first. A row's tag is its achievement's place in the
/// hub's list, wherever the row stands. A claim is credited with the server's reply.
class LumoBuildArchivement : public LumoBuilderInterface<LumoBuildArchivement, LumoBuildArchivementLoader> {
public:
    static constexpr char kLayoutClass[] = "LumoBuildArchivement";

    /// `visibleArea` is the part of the window through which the list shows.
    void setUp(const engine::Rect& visibleArea);

    bool touchBegan(const engine::Touch&) override { return true; }
    void touchMoved(const engine::Touch& touch) override;
    void touchEnded(const engine::Touch&) override { scroller_.release(this); }

private:
    Bindings bindings() override { return {selector("MenuReceiveClicked", &LumoBuildArchivement::MenuReceiveClicked)}; }

    void setOrder();
    void reset();
    void fillRow(engine::Node* row);
    void updateClaimButton(int index);
    void MenuReceiveClicked(engine::Node* sender);
    /// `panel` is null if it has been closed since the claim.
    static void onResolveAchievement(LumoBuildArchivement* panel, int index, const engine::Json& reply);
    void getNewArchiveData(engine::Node* row);

    int rowCount_ = 0;
    DragScroller scroller_{4};
    std::set<int> claimsUnderWay_;
};
