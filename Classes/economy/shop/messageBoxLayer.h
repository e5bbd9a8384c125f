#pragma once

#include <string>

#include "dialog/CardDialog.h"
#include "economy/shop/resourceFunction.h"

/// The spending gate's offer to close a gap with gems: to buy the oil or iron that is missing, or to finish the job
/// that ends soonest and so free its worker. It keeps the request and hands it back to the gate once that is paid.
class messageBoxLayer : public CardDialog {
public:
    messageBoxLayer();

    void showNotEnoghResourceLayer(SpendRequest request);
    void showNotEnoghWorkerLayer(SpendRequest request);

    void callbackButton() override;
    void callbackClosed() override;

private:
    void build(const std::string& lacking, const std::string& question, int gems);
    void callbackNotEnoghResourceButton();
    void callbackNotWorkerResourceButton();

    SpendRequest request_;
    bool isResourceForm_ = false;
};
