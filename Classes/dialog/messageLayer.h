#pragma once

#include "dialog/CardDialog.h"

namespace engine {
class Json;
}

/// A confirm card with a number on its large button. Kinds 0 to 9 ask about ending the battle; others have no text.
class messageLayer : public CardDialog {
public:
    messageLayer(int kind, int shownNumber);

    void callbackButton() override {}
    void callbackClosed() override;
    /// A handler for "clan.create" that takes all of the player's iron. The clan panels have their own.
    void creatClan(const engine::Json& reply);
};
