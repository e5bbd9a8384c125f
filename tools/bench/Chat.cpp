/*
 * Fills every chat channel before the measuring starts, then keeps messages coming while the
 * frames are timed. The numbers run on from the filling to the feeding, so the senders stay
 * distinct and the channels keep taking turns.
 */
#include "Benchmarks.h"
#include "Engine.h"
#include "FrameMeter.h"
#include "chat/LumoBuildTalkingWindow.h"
#include "chat/TalkingChannel.h"
#include "economy/host/LumoBuildLayer.h"
#include "headless/Sandbox.h"

using namespace engine;

namespace {

constexpr int kFrames = 1200;
/// The client decodes ten frames a second at most.
constexpr int kFramesPerMessage = 6;

void hear(int number) {
    const std::string sender = std::to_string(number);
    const auto channel = static_cast<TalkingChannelID>(number % (SystemChannel + 1));
    LumoBuildTalkingWindow::getInstance()->sendMsgToUi(
        {sender, "指挥官" + sender, wireChannel(channel),
         "军团招人#12 level 5 以上#01每天捐兵#30一起去打战役，#03坦克和火箭兵都已经准备好了#44"});
}

}  // namespace

Json benchmarkChat(Sandbox& sandbox) {
    sandbox.logIn("developed");
    panelHost().addTalkingLayer();
    // As the channels take turns, this many messages give each one exactly its row limit.
    const int rows = (SystemChannel + 1) * TalkingChannel::kRowLimit;
    for (int number = 0; number < rows; ++number) hear(number);
    sandbox.game().wait(1);

    // From within the frames, so that building the rows is timed too.
    int next = rows;
    Node* feeder = panelHost().addChild(make<Node>());
    feeder->runAction(act::forever(
        act::sequence({act::delay(kFramesPerMessage * Director::frameInterval()), act::call([&] { hear(next++); })})));

    FrameMeter meter(sandbox.game());
    meter.playFrames(kFrames);
    // The action holds references to this function's locals, so it must be gone before they are.
    feeder->removeFromParent();
    return meter.results().set("rows", rows).set("rows_added", next - rows);
}
