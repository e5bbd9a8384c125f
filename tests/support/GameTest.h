#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "headless/Sandbox.h"

/// The fixture of the game's tests: the package, fresh singletons, empty stores, a virtual clock, seeded chance and an
/// empty running scene. `logIn("starter")` launches the whole game against an embedded server instead.
/// An "Assert error" box fails the test unless `game().takeAssertions()` has taken it.
///
///     TEST_F(GameTest, CollectsOil) {
///         logIn("starter");
///         game().wait(60);
///         game().tap(town::windowPoint({20, 20}));
///         EXPECT_EQ(differencesFromServer(), "");
///     }
class GameTest : public testing::Test, public Sandbox {
protected:
    explicit GameTest(ChannelSettings channel = {});
    ~GameTest() override;

    engine::Scene& scene() { return *engine::Director::runningScene(); }
    /// Whether some visible label contains the text.
    static bool shows(std::string_view text) { return Screen().shows(text); }
    void tapText(const std::string& text) { game().tapOn(Screen::Kind::Text, text); }
    void tapPicture(const std::string& name) { game().tapOn(Screen::Kind::Picture, name); }
};
