/*
 * Builds a horizontal table of cards for one shop tab and carries out presses on their buttons.
 * Each cell asks ShopOffer for the item's terms, draws them and captures only its row number. A
 * press on the buy button looks up item and offer again by that row, so the purchase uses current
 * terms even if the card was drawn earlier. Things with placing terms are then sent to the map
 * unpaid, and the rest goes through the spending gate with a JSON payload. The tutorial restricts
 * what can be scrolled, bought and looked up.
 */
#include "economy/shop/ShopScrollLayer.h"

#include "Engine.h"
#include "app/WaitLayer.h"
#include "data/DataManager.h"
#include "data/GameConstants.h"
#include "dialog/CMyMessageBox.h"
#include "dialog/Widgets.h"
#include "economy/host/LumoBuildLayer.h"
#include "economy/shop/Labels.h"
#include "economy/shop/ShopOffer.h"
#include "economy/shop/resourceFunction.h"
#include "tutorial/GameScript.h"

using namespace engine;

namespace {

constexpr char kCardPicture[] = "button_farmers_0.png";

void showName(Node* card, const std::string& name, ShopTab tab) {
    SystemLabel* label = place(card, getLable(name, 27), 0.1f, 0.86f);
    label->setAnchor({0, 0});
    label->setScale(0.8f);
    label->setOutline(kTextRim);
    // Comes on top of the scale above, so a treasure's name ends up at 0.8 x 0.8 = 0.64 of the
    // label's original size.
    if (tab == ShopTab::Treasure) label->setFontSize(0.8f * label->fontSize());
}

void showPrice(Node* card, Price price) {
    Sprite* icon = addPicture(card, price.icon(), 0.72f, 0.22f);
    icon->setScale(0.7f);
    // The number is a child of the icon and anchored at its right edge, so more digits extend it
    // to the left, away from the icon.
    Label* amount = place(icon, getPandelLable(std::to_string(price.amount)), -0.2f, 0.5f);
    amount->setAnchor({1, 0.5f});
    amount->setScale(1.4f);
}

void showPlacing(Node* card, const ShopOffer::Placing& placing) {
    Sprite* clock = addPicture(card, "shoptime.png", 0.12f, 0.78f);
    place(clock, getPandelLable(placing.time), 1.05f, 0.5f)->setAnchor({0, 0.5f});
    addPicture(card, "available.png", 0.79f, 0.38f);
    place(card, getPandelLable(fmt::format("{}/{}", placing.owned, placing.limit)), 0.79f, 0.33f);
}

void showLock(Node* card, int baseLevel) {
    // On a small screen the text box takes the whole card, because fitSmallScreen adjusts the
    // label afterwards.
    const Size box = isSmallScreen() ? card->size() : Size(0.7f * card->width(), 0.3f * card->height());
    SystemLabel* notice = place(card, create_auto(baseLevelNotice(baseLevel), getlableSize(27), box), 0.5f, 0.5f);
    notice->setColor(kRed);
    notice->setOutline(kWhite);
    fitSmallScreen(notice);
}

Sprite* makeCard(ShopTab tab, const struct_shop& item, const ShopOffer& offer) {
    Sprite* card = Sprite::create(kCardPicture);
    card->setAnchor({0, 0});
    Sprite* picture = addPicture(card, item.pic, 0.5f, 0.53f);
    showName(card, item.showname, tab);
    showPrice(card, offer.price);

    // A locked building has placing terms too, but the notice takes precedence, and its build time
    // and count are left out.
    if (offer.lockedUntil) {
        showLock(card, *offer.lockedUntil);
    } else if (offer.placing) {
        showPlacing(card, *offer.placing);
    }
    if (offer.amount) place(card, getPandelLable(std::to_string(*offer.amount)), 0.5f, 0.8f)->setScale(1.4f);
    if (!offer.available) {
        // The card and the picture are tinted separately, and the labels keep their colours.
        card->setColor(kDisabledTint);
        picture->setColor(kDisabledTint);
    }
    return card;
}

void offerOnMap(const struct_shop& item) {
    // This one replaces whatever from the inventory was waiting for its place, and is not free as that was.
    hub().setIsPackageUseBuild(false);
    hub().setIsPackageUseBuildDecor(false);
    hub().sendMsgBuild(item.type, item.name);
}

void buyAtOnce(const struct_shop& item, const ShopOffer& offer) {
    // The offer was recomputed at the press, and stock may have changed since the card was drawn.
    // This stops a purchase of nothing.
    if (offer.amount && *offer.amount <= 0) return;

    Json purchase = Json::object({{"buyID", item.name}});
    // The misspelt keys "resouce" and "resouceName" are read back under the same spelling when the
    // purchase is carried out, so both sides must change together.
    if (offer.amount) purchase.set("resouce", *offer.amount);
    // Only treasures have an amount, so its presence is what separates them from shields here.
    purchase.set("resouceName", offer.goods).set("buyType", offer.amount ? "treasure" : "shield");
    // No target is needed, since a shop purchase acts on no building. The gate checks the gems and
    // leads to the gem offer if they fall short.
    spending().executeCostResource(offer.price.amount, ResourceType::Gem, nullptr, NorlmalResourceFunction::ShopBuy,
                                   purchase);
}

}  // namespace

void ShopScrollLayer::setShopScrollLayer(ShopTab tab) {
    tab_ = tab;
    showScrollLayer();
}

void ShopScrollLayer::showScrollLayer() {
    WaitLayer::removeWaitLayer();

    // In the tutorial the script, not the player, brings an item into view.
    const bool scripted = tutorial().isScriptRunning;
    // The usual 0.98 of the width, placed at 0.01, leaves one hundredth free at either side. The
    // script gets a table twice as wide as the layer, so that items remain drawn after the shift
    // to the left below.
    const Size view((scripted ? 2 : 0.98f) * width(), 0.6f * height());
    // The cell size is taken from the card picture itself; the table and makeCard have to go on
    // using the same picture.
    TableView* table = TableView::create(*this, view, Sprite::create(kCardPicture)->size(), Direction::Horizontal);
    place(this, table, scripted ? -tutorial().moveScreen : 0.01f, 0.2f)->setTouchEnabled(!scripted);

    // Comes after the table has been added, so the script's step for walls finds the row in place.
    if (tab_ == ShopTab::Defenses) tutorial().exctrueScript("wall");
}

int ShopScrollLayer::cellCount(TableView&) { return std::ssize(shopItemsOf(tab_)); }

TableCell* ShopScrollLayer::cellAt(TableView&, int row) {
    const struct_shop& item = shopItemsOf(tab_)[row];
    const ShopOffer offer = ShopOffer::of(tab_, item);

    auto* cell = make<TableCell>();
    Sprite* card = cell->addChild(makeCard(tab_, item, offer));
    // The row is captured by value, because the lambda runs long after this call has returned.
    ImageItem* buy = addButton(card, "buy_0.png", "buy_1.png", 0.5f, 0.1f, {this, [=, this] { buymenuSelector(row); }});
    buy->setDisabledImage(Sprite::create("buy_2.png"));
    // An item that is too expensive can still be pressed; the shortage is dealt with when it is
    // paid for.
    buy->setEnabled(offer.available);
    if (offer.placing) {
        addButton(card, "info_0.png", "info_1.png", 0.87f, 0.91f, {this, [=, this] { infomenuSelector(row); }});
    }
    return cell;
}

void ShopScrollLayer::buymenuSelector(int row) {
    if (tutorial().blocksIndex(row)) return;

    hub().playEffect("button_click");
    panelHost().removerShopLayer();
    // The offer is made afresh instead of being kept from the card, whose terms may be out of
    // date.
    const struct_shop& item = shopItemsOf(tab_)[row];
    const ShopOffer offer = ShopOffer::of(tab_, item);
    offer.placing ? offerOnMap(item) : buyAtOnce(item, offer);
}

void ShopScrollLayer::infomenuSelector(int row) {
    if (tutorial().isScriptRunning) return;

    const struct_shop& item = shopItemsOf(tab_)[row];
    // The record's "sign" is the key to the description text.
    const int sign = hub().getDataFromUserData(item.type, item.name, "sign").asInt();
    CMyMessageBox::show(CMyMessageBox::kOk, getDataInfo(sign), item.showname);
}
