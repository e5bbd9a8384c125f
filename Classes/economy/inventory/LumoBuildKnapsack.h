#pragma once

#include "economy/host/LumoBuilderInterface.h"
#include "json/Json.h"
#include "widgets/TableView.h"

class LumoBuildKnapsack;
struct LumoBuildKnapsackLoader : LumoBuildLoaderInterface<LumoBuildKnapsack> {};

/// The inventory: stored buildings, decorations, and the collection of shields and gift boxes, one tab each. It asks
/// the server for the goods whenever it opens and stays empty until they come.
class LumoBuildKnapsack : public LumoBuilderInterface<LumoBuildKnapsack, LumoBuildKnapsackLoader>,
                          private engine::TableView::Source {
public:
    static constexpr char kLayoutClass[] = "LumoBuildKnapsack";

    void setUp();

private:
    void reciveServerData_package_goods(const engine::Json& reply);
    void reset();
    void addTabs();
    void showCategory(const std::string& key);
    void buildTable();
    engine::Node* root() const { return child(0); }
    /// Within the root.
    engine::Rect tableRect() const;

    int cellCount(engine::TableView&) override { return goods_[category_].size(); }
    engine::TableCell* cellAt(engine::TableView& table, int index) override;
    void addRowButtons(engine::Node* row, int index);

    void callbackCellButton(int index);
    void callback_UseShield(const std::string& id, const engine::Json& reply);
    void callback_UseBox(const engine::Json& reply);
    void callbackDestroyBtn(int index);
    void callBack_DestroyBox(int index);
    void reciveServerData_package_dipose(int index, const engine::Json& reply);

    engine::Json goods_ = engine::Json::object();
    std::string category_ = "build";
    engine::Weak<engine::Node> table_;
};
