#pragma once

#include "dialog/CardDialog.h"

/// Tells the player that he lacks gems and offers the way to the shop's treasure tab.
class entershopLayer : public CardDialog {
public:
    entershopLayer();

    void callbackButton() override { callbackEnter(); }
    void callbackClosed() override;

private:
    void callbackEnter();
};
