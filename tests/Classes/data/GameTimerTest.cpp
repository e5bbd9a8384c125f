/*
 * Runs a countdown node in the test scene and checks its text, its completion callback, its
 * removal at the end and its standstill while the tutorial flag is set.
 */
#include "data/GameTimer.h"

#include "Classes/support/HubTest.h"
#include "scene/Director.h"
#include "scene/Label.h"

using namespace engine;

namespace {

class Countdown : public HubTest {
protected:
    Weak<GameTimer> start(float seconds) {
        GameTimer* timer = Director::runningScene()->addChild(GameTimer::create());
        timer->startwithFunc(seconds, [this] { ++completions; });
        return timer;
    }

    int completions = 0;
};

TEST_F(Countdown, FormatsWhatIsLeft) {
    // At most the two largest units are shown and the rest is cut off: 90061 is 86400 + 3600 + 60
    // + 1, which gives 1d:1h.
    const struct {
        float seconds;
        const char* text;
    } cases[] = {{0.5f, "0s"}, {59, "59s"}, {125, "2m:5s"}, {3600, "1h:0m"}, {3725, "1h:2m"}, {90061, "1d:1h"}};
    for (const auto& c : cases) EXPECT_EQ(GameTimer::getTimeToString(c.seconds), c.text) << c.seconds;
}

TEST_F(Countdown, TicksToItsEndAndGoes) {
    const Weak<GameTimer> timer = start(3);
    runSeconds(2.5f);
    // Half a second is left here, and the label reads 1s although getTimeToString gives 0s for
    // 0.5.
    EXPECT_EQ(timer->getLabelTTF()->text(), "1s");
    EXPECT_EQ(completions, 0);
    runSeconds(0.75f);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(timer.expired());
}

TEST_F(Countdown, WithNoTimeLeftCallsBackAtOnceAndStaysUsable) {
    const Weak<GameTimer> timer = start(0);
    EXPECT_EQ(completions, 1);
    timer->setTime(5);
    timer->setBarVisible(false);
    timer->setLableColor(kRed);
    runSeconds(10);
    EXPECT_EQ(completions, 1);
}

TEST_F(Countdown, StandsStillDuringTheTutorial) {
    hub().setIstutoral(true);
    const Weak<GameTimer> timer = start(2);
    runSeconds(5);
    EXPECT_EQ(timer->getTime(), 2);
}

}  // namespace
