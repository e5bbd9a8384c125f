#include "support/GameTest.h"

using namespace engine;

GameTest::GameTest(ChannelSettings channel) : Sandbox(std::move(channel)) {
    shutDownGame();
    Director::showScene(make<Scene>());
    game().frame();
}

GameTest::~GameTest() {
    EXPECT_THAT(game().takeAssertions(), testing::IsEmpty());
    shutDownGame();
    game().frame();  // replies still on their way must not reach the next test
}
