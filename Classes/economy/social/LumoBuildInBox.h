#pragma once

#include <string>

#include "economy/host/LumoBuilderInterface.h"

class LumoBuildInBox;
struct LumoBuildInBoxLoader : LumoBuildLoaderInterface<LumoBuildInBox> {};

/// A friend request or a clan's invitation in the inbox. Accepting answers at once; refusing asks first.
class LumoBuildInBox : public LumoBuilderInterface<LumoBuildInBox, LumoBuildInBoxLoader> {
public:
    static constexpr char kLayoutClass[] = "LumoBuildInBox";

    void setUp(int index);

private:
    Bindings bindings() override { return {selector("OnMenuInviteClicked", &LumoBuildInBox::OnMenuInviteClicked)}; }

    void OnMenuInviteClicked(engine::Node* sender);
    void accept();

    std::string senderId_, clanId_;
    bool isFriendRequest_ = false;
    bool answered_ = false;
};
