/*
 * Puts up the sliding board with its close handle, takes it off again, and makes the rows of its
 * feed.
 */
#include "economy/social/ClanBoardParts.h"

#include "dialog/Widgets.h"
#include "economy/host/LumoBuildLayer.h"
#include "economy/shop/Labels.h"

using namespace engine;

namespace clanBoard {

Sprite* addBoard(Node* layer, const char* picture, float hidden, MenuItem::Handler onClose) {
    Sprite* board = layer->addChild(Sprite::create(picture));
    board->setAnchor({0, 0});
    // With the anchor at the left edge, `hidden` 1 puts the board's right edge exactly at x = 0.
    board->setX(-hidden * board->width());
    addButton(board, "button_prompt_2.png", "button_prompt_3.png", 0.94f, 0.59f, std::move(onClose));
    return board;
}

void callBackremove() { panelHost().removeNotifyLayer(); }

void slideOut(Node* board, float seconds) {
    // A slide still running would pull against this one.
    board->stopAllActions();
    board->runAction(act::sequence({act::moveTo(seconds, board->size().at(-0.94f, 0)), act::call(&callBackremove)}));
}

Sprite* createRow(const Json& record) {
    Sprite* row = Sprite::create("xinxilan_0.png");
    place(row, getNameLable(record["level"].asString()), 0.068f, 0.78f);
    return row;
}

}  // namespace clanBoard
