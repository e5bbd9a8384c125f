/*
 * Shows the player's stored goods as a tabbed table and lets a row be used or destroyed. setUp
 * sends the request, and nothing is built until its reply has filled goods_; a refusal closes the
 * panel. From then on goods_ and category_ feed the view: a tab changes the category and rebuilds
 * the table, whose rows reach their item by position. A successful use closes the panel, while a
 * successful destruction takes the item out of goods_ and rebuilds the table.
 */
#include "economy/inventory/LumoBuildKnapsack.h"

#include "Economy.h"
#include "Engine.h"
#include "app/WaitLayer.h"
#include "data/DataManager.h"
#include "dialog/CMyMessageBox.h"
#include "dialog/LmRadioMenu.h"
#include "dialog/Widgets.h"
#include "economy/host/LumoBuildLayer.h"
#include "economy/inventory/InventoryOffer.h"
#include "economy/inventory/ItemViews.h"
#include "economy/shop/resourceFunction.h"
#include "protocol/HttpProtocolTool.h"

using namespace engine;

namespace {

// Each key serves as the hub's package type, as the name of a list in goods_ and as the argument
// of the look request, so it must match what the server sends.
constexpr struct {
    const char *key, *normal, *selected;
} kCategories[] = {
    {"build", "knapsack_3.png", "knapsack_4.png"},
    {"decor", "knapsack_14.png", "knapsack_15.png"},
    {"coll", "knapsack_7.png", "knapsack_8.png"},
};

// Tags the background inside a cell, so that the row can be found again when the cell is recycled.
constexpr int kRowBackground = 123;

/// Ends the wait for a reply, and tells the player if it is a refusal.
bool endWait(const Json& reply) {
    WaitLayer::removeWaitLayer();
    if (!isAccepted(reply)) showWarning(replyMessage(reply));
    return isAccepted(reply);
}

void closePanel() { panelHost().removeKnapsackLayer(); }

}  // namespace

// --- The panel ---

void LumoBuildKnapsack::setUp() {
    hub().requestServerData_package_goods({this, &LumoBuildKnapsack::reciveServerData_package_goods});
    WaitLayer::addWaitLayer();
}

void LumoBuildKnapsack::reciveServerData_package_goods(const Json& reply) {
    if (!endWait(reply)) return closePanel();
    goods_ = reply["data"];
    reset();
}

void LumoBuildKnapsack::reset() {
    addButton(root(), "button_exit_0.png", "button_exit_1.png", 0.949f, 0.914f, &closePanel);
    addTabs();
    showCategory(category_);
    // addTabs has read the requested type by now. Resetting it any earlier would lose the tab that
    // was asked for.
    hub().setPackageType("build");
}

void LumoBuildKnapsack::addTabs() {
    LmRadioMenu* tabs = place(root(), LmRadioMenu::create(), 0.5f, 0.79f, 1);
    for (const auto& category : kCategories) {
        const auto onPress = [this, key = category.key] { showCategory(key); };
        MenuItem* tab = tabs->addChild(ImageItem::create(category.normal, category.selected, {this, onPress}));
        // A type that matches no key leaves category_ at its default, "build", and no tab is
        // marked here.
        if (hub().getPackageType() != category.key) continue;
        category_ = category.key;
        tabs->setSelectedItem_(tab);
        tab->setSelected(true);
    }
    tabs->alignHorizontally(0.02f * root()->width());
}

void LumoBuildKnapsack::showCategory(const std::string& key) {
    category_ = key;
    HttpProtocolTool::sendDataWithPost<HTTP_SEND_PACKAGE_LOOK>({}, category_);
    buildTable();
}

Rect LumoBuildKnapsack::tableRect() const {
    const Size panel = root()->size();
    return {panel.at(0.05f, 0.05f), {0.9f * panel.width, 0.685f * panel.height}};
}

// Replaces the table as a whole, because the row buttons hold positions in a list that has just
// been switched or shortened.
void LumoBuildKnapsack::buildTable() {
    root()->removeChild(table_);
    // On a root of 1000 by 600 a cell is 800 by 103.2 and the table 411 high, so just under four
    // rows fit.
    const Size cell{0.8f * root()->width(), 0.172f * root()->height()};
    table_ =
        root()->addAt(TableView::create(*this, tableRect().size(), cell, Direction::Vertical), tableRect().origin());
}

// --- Its rows ---

TableCell* LumoBuildKnapsack::cellAt(TableView& table, int index) {
    TableCell* cell = table.dequeueCell();
    if (!cell) {
        // Only the background is made once per cell. Item and buttons are set on every call, since
        // a recycled cell may come from another position.
        cell = make<TableCell>();
        Sprite* background = cell->addChild(Sprite::create("knapsack_18.png"), 0, kRowBackground);
        background->setAnchor({0, 0});
        background->setX((table.width() - background->width()) / 2);
    }
    Node* row = cell->child(kRowBackground);
    cellBackground(row, goods_[category_][index]);
    addRowButtons(row, index);
    return cell;
}

void LumoBuildKnapsack::addRowButtons(Node* row, int index) {
    auto* destroy =
        ImageItem::create("knapsack_10.png", "knapsack_11.png", {this, [=, this] { callbackDestroyBtn(index); }});
    auto* use = ImageItem::create("knapsack_5.png", "knapsack_6.png", "knapsack_66.png",
                                  {this, [=, this] { callbackCellButton(index); }});
    destroy->setPosition(row->size().at(0.75f, 0.5f));
    use->setPosition(row->size().at(0.9f, 0.5f));
    // An expired item cannot be used, but its destroy button stays enabled.
    use->setEnabled(goods_[category_][index]["t_limit"].asInt() != kExpired);
    // Not through the window's space: the panel may still be popping in.
    row->addChild(Menu::create({destroy, use}))->limitTouchesTo(root()->toParent().apply(tableRect()));
}

// --- Using and destroying ---

void LumoBuildKnapsack::callbackCellButton(int index) {
    const Json& item = goods_[category_][index];
    const std::string type = item["type"].asString(), id = item["id"].asString();
    if (category_ != "coll") {
        offerFromInventory(type, id, category_ == "decor");
        return closePanel();
    }

    ReplyHandler onReply;
    if (type == "shield") onReply = {this, [=, this](const Json& reply) { callback_UseShield(id, reply); }};
    if (type == "box") onReply = {this, &LumoBuildKnapsack::callback_UseBox};
    // Any other type sends nothing. The wait layer goes away only in a reply handler, so it must
    // not be put up without one.
    if (!onReply) return;
    HttpProtocolTool::sendDataWithPost<HTTP_SEND_PACKAGE_USE>(onReply, 0, 0, type, id);
    WaitLayer::addWaitLayer();
}

void LumoBuildKnapsack::callback_UseShield(const std::string& id, const Json& reply) {
    if (!endWait(reply)) return;
    // The shield's time is added to what is there: 3600 and a shield of 7200 give 10800.
    hub().setProtect_time(hub().getProtect_time() + rules::shieldSeconds(id));
    panelHost().SetPropter();
    closePanel();
}

void LumoBuildKnapsack::callback_UseBox(const Json& reply) {
    if (!endWait(reply)) return;
    unpackGiftBox(reply["data"]["detail"]);
    // With this flag set, the box's OK opens the collection again.
    hub().setIsPackageUseBuild(true);
    closePanel();
}

void LumoBuildKnapsack::callbackDestroyBtn(int index) {
    auto* box = CMyMessageBox::creatForCheckInfo(CMyMessageBox::kOkCancel, "是否要对此物品全部进行销毁?", "销毁");
    box->setSelector({this, [=, this] { callBack_DestroyBox(index); }});
    box->showOn(this);
}

void LumoBuildKnapsack::callBack_DestroyBox(int index) {
    const Json& item = goods_[category_][index];
    hub().requestServerData_package_dispose(
        {this, [=, this](const Json& reply) { reciveServerData_package_dipose(index, reply); }},
        item["type"].asString(), item["id"].asString());
    WaitLayer::addWaitLayer();
}

void LumoBuildKnapsack::reciveServerData_package_dipose(int index, const Json& reply) {
    if (!endWait(reply)) return;
    // The position is the one from the request, so list and tab must not have changed since.
    // Erasing row 1 of three moves row 2 up to 1, hence the rebuilt table.
    goods_.edit(category_).erase(index);
    buildTable();
}
