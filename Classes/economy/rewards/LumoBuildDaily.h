#pragma once

#include "scene/Layer.h"

/// The three daily tasks. A claim is credited at once; the server's reply only brings the row up to date.
class LumoBuildDaily : public engine::Layer {
public:
    bool init();

private:
    void addRow(int index);
    void getNewDaily(engine::Node* row);
    void OnContrllorExitClicked();
    void MenuDailyClicked(engine::Node* sender);
    void updateLayer(int index);

    engine::Node* background_ = nullptr;
};
