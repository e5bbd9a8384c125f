// The inbox's rows for gems and for goods. Acting on a message rebuilds the list, so each row keeps a copy of its
// message, and the replies do without the row.
#pragma once

#include "data/Records.h"
#include "economy/host/LumoBuilderInterface.h"

class LumoBuildReward;
struct LumoBuildRewardLoader : LumoBuildLoaderInterface<LumoBuildReward> {};

/// A message that carries gems.
class LumoBuildReward : public LumoBuilderInterface<LumoBuildReward, LumoBuildRewardLoader> {
public:
    static constexpr char kLayoutClass[] = "LumoBuildReward";

    void setUp(int index);

private:
    Bindings bindings() override { return {selector("OnMenuRewardClicked", &LumoBuildReward::OnMenuRewardClicked)}; }

    void OnMenuRewardClicked(engine::Node* sender);
    void callbackUpdata();

    struct_message message_;
};

class LumoBuildKnapsackMsg;
struct LumoBuildKnapsackMsgLoader : LumoBuildLoaderInterface<LumoBuildKnapsackMsg> {};

/// The news that an item has been put into the inventory.
class LumoBuildKnapsackMsg : public LumoBuilderInterface<LumoBuildKnapsackMsg, LumoBuildKnapsackMsgLoader> {
public:
    static constexpr char kLayoutClass[] = "LumoBuildKnapsackMsg";

    void setUp(int index);

private:
    Bindings bindings() override { return {selector("OnMenuClicked", &LumoBuildKnapsackMsg::OnMenuClicked)}; }

    void OnMenuClicked(engine::Node* sender);

    struct_message message_;
};
