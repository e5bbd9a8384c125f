/*
 * Gives engine tests a fresh scene on the director, and lets them advance time and send touches by
 * hand. SetUp shows the scene and steps one frame before the test body starts; TearDown ends the
 * director again.
 */
#pragma once

#include <gmock/gmock.h>

#include "Engine.h"
#include "input/TouchDispatcher.h"

/// A running, empty scene, with frames and a finger to work it.
class SceneTest : public testing::Test {
protected:
    using Phase = engine::TouchDispatcher::Phase;

    void SetUp() override {
        scene = engine::make<engine::Scene>();
        engine::Director::showScene(scene);
        frames(1);
    }
    void TearDown() override { engine::Director::end(); }

    static void frames(int count) {
        for (int i = 0; i < count; ++i) engine::Director::step(1.f / 60);
    }
    static void finger(Phase phase, engine::Vec2 at, int id = 0) {
        // `id` tells fingers apart, so the events of one finger must carry the same one.
        const engine::TouchDispatcher::Finger one[] = {{id, at}};
        engine::TouchDispatcher::dispatch(phase, one);
    }
    static void tap(engine::Vec2 at) {
        finger(Phase::Began, at);
        finger(Phase::Ended, at);
    }

    engine::Node* addNode() { return scene->addChild(engine::make<engine::Node>()); }
    /// An action that writes into `log`.
    engine::Action* note(const char* word) {
        // Captures the fixture and the bare pointer, so `word` must outlive the action, as a
        // string literal does.
        return engine::act::call([this, word] { log += word; });
    }

    engine::Scene* scene = nullptr;
    std::string log;
};
