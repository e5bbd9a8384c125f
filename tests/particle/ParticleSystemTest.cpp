/*
 * Takes whole effects from their bytes through the manager into a scene, and lets the director
 * step and draw them. The manager, the director, the particle pool and the list of missing files
 * are shared by all tests, so the fixture loads its own effect first and clears up at the end,
 * where no live particle may remain. One group of tests plays a small effect laid out by hand, the
 * other the effects of the real package.
 */
#include <gmock/gmock.h>

#include "ParticleSystemManager.h"
#include "core/Text.h"
#include "definition/ParticleSystemData.h"
#include "particle/EffectBytes.h"
#include "render/Image.h"
#include "render/Renderer.h"
#include "runtime/ParticleSpace.h"
#include "scene/Director.h"
#include "scene/Emitter.h"
#include "storage/Files.h"

using namespace engine;
using namespace particle;

namespace {

/// One effect of one generator with a space of every kind and both modifiers. It emits for 1 s and waits 1 s more.
EffectBytes fountain(const std::string& name = "fountain", float blue = 1) {
    // Fields have no names or marks in the file, so each write must stand exactly where the reader
    // expects it. The numbers differ from field to field, so that a value read from the wrong
    // place shows up in the test of the records.
    EffectBytes file;
    file.i16(1).text(name).i32(7).f32({3, 4, 5}).u8({1}).i16(1);
    file.text("spray").u8({1}).i16(6);
    file.u8({0}).f32({0.5f, 1, 2, 3});                                                             // point
    file.u8({1}).f32({1, 0, 0, 0, 1.5f}).u8({2}).f32({0.25f}).u8({1, 2}).f32({9, 8, 7});           // line
    file.u8({2}).f32({1, 0, 0, 0, 1}).u8({3}).f32({0}).u8({0, 0}).f32({40, 20});                   // rectangle
    // Nothing but the kind is written here, so the reader must go straight on to the next space.
    // Six spaces are announced and five arrive.
    file.u8({9});                                                                                  // no such kind
    file.u8({3}).f32({1, 0, 0, 0, 1}).u8({0}).f32({0}).u8({0, 0}).f32({10, 4});                    // ellipse
    file.u8({4}).f32({1, 0, 0, 0, 1}).u8({1}).f32({0}).u8({0, 0}).i16(2).f32({1, 1, 0, 2, 2, 0});  // path

    file.i16(80).f32({1, 0}).u8({0, 1});
    // A single key of constant colour. With blue at 1 it is pure white, and the generator is then
    // marked as having no colour.
    file.absent(1).u8({1}).i16(1).f32({0, 1, 1, blue, 0}).u8({0, 0});  // list 1, colour
    // An absent list is one zero byte. The runs of absent lists put the values 13, 17 and 19 in
    // the places of speed, emission rate and azimuth.
    file.absent(11).list({0, 13}).absent(3).list({0, 17}).absent(1).list({0, 19}).absent(2);
    file.u8({1}).f32({1}).u8({1});
    file.absent(5).list({0, 5, 1, 0}).absent(9).list({0, 15});

    // The 4, 0 and -3 are columns, rows and ticks per frame; the last two are out of range and
    // must be read as 1.
    file.text("art/fx/drop.png").i32(770).i32(1).u8({0}).i16(4).i16(0).i16(-3).u8({1, 0});
    file.f32({0.1f, 0.2f, 0.01f, 0.4f}).u8({0}).f32({0.5f, 0.6f});
    file.i16(2).u8({0}).f32({0, 1, 0, 20, 2}).u8({1}).f32({0.7f, 0.8f});
    return file;
}

struct Listener : ParticleSystem::PSListener {
    void OnParticleStart() override { ++starts; }
    void OnParticleEnd(ParticleSystem*) override { ++ends; }
    int starts = 0, ends = 0;
};

class ParticleSystemTest : public testing::Test {
protected:
    ParticleSystemTest() {
        // A single white pixel stands for the drop, under the path that the loader makes of
        // art/fx/drop.png.
        Files::provide("particles/fx/drop.png", Image{1, 1, {255, 255, 255, 255}}.encodePng());
        load(fountain());
        Director::setFrameSize({800, 480});
        Director::showScene(scene);
        Director::step(0);
    }
    ~ParticleSystemTest() override {
        // The order matters: the effects leave the scene and the director runs once more before
        // the live particles are counted. The missing names are taken so that they do not reach
        // the next test.
        scene->removeAllChildren();
        Director::step(0);
        Files::takeMissing();
        EXPECT_EQ(ParticleSpace::GetLiveCount(), 0);
    }

    void load(const EffectBytes& file) {
        // The stream points into the bytes of the file, which therefore have to outlive the
        // loading.
        auto stream = file.stream();
        manager.LoadParticleSystems(stream);
    }
    /// Runs frames of one step each until the scene is empty, 1000 at most.
    int stepsUntilGone() {
        // A result of 1000 means that the scene did not become empty.
        int steps = 0;
        for (; scene->childCount() > 0 && steps < 1000; ++steps) Director::step(1.0f / 30);
        return steps;
    }

    ParticleSystemManager& manager = *ParticleSystemManager::GetInstance();
    Ref<Scene> scene = make<Scene>();
};

TEST_F(ParticleSystemTest, ReadsEveryRecordOfTheFile) {
    const auto effect = manager.FindDefinition("fountain");
    EXPECT_EQ(effect->origin, (Vector3f{3, 4, 5}));
    const GeneratorData& data = effect->generators.at(0);
    ASSERT_EQ(data.spaces.size(), 5u);
    EXPECT_EQ(data.spaces[0]->position, (Vector3f{1, 2, 3}));
    // The file says 1.5, and 1.5 times 2 s is 3.
    EXPECT_EQ(data.spaces[1]->outline.end, 3) << "counted in 2 seconds, not in the duration of 1";
    EXPECT_EQ(data.spaces[2]->centre, (Vector3f{20, 10, 0}));
    EXPECT_EQ(data.spaces[3]->outline.samples.size(), 22u);
    EXPECT_EQ(data.spaces[4]->outline.samples.back(), (Vector3f{2, 2, 0}));

    ListSampler sample(0);
    EXPECT_EQ(sample(data.behaviour.size), 2) << "the default";
    EXPECT_EQ(sample(data.behaviour.speed), 13);
    EXPECT_EQ(sample(data.behaviour.emissionRate), 17);
    EXPECT_EQ(sample(data.behaviour.azimuth), 19);
    EXPECT_EQ(sample(data.particleBehaviour.size), 5);
    EXPECT_EQ(sample(data.particleBehaviour.textureScaleV), 15);

    EXPECT_EQ(data.render.imagePath, "particles/fx/drop.png");
    EXPECT_THAT((std::array{data.render.columns, data.render.rows, data.render.ticksPerFrame}),
                testing::ElementsAre(4, 1, 1));
    EXPECT_EQ(data.render.uvAngle, 0.6f);
    EXPECT_EQ(dynamic_cast<GenericForce&>(*data.modifiers.at(0)).strength, 20);
    EXPECT_EQ(dynamic_cast<AirFriction&>(*data.modifiers.at(1)).sizeFactor, 0.8f);

    EXPECT_TRUE(data.noColour);
    // Loading an effect of the same name replaces the definition. A blue of 0.99 is no longer
    // white, so the colour counts.
    load(fountain("fountain", 0.99f));
    EXPECT_FALSE(manager.FindDefinition("fountain")->generators[0].noColour);
    EXPECT_EQ(addEffect(scene, "fountain", {}, 0)->GetReservedValue(), 7);
}

TEST_F(ParticleSystemTest, CallsBackOnceAndThenLeavesThoughNeverDrawn) {
    int calls = 0;
    // A call made after the effect has left its parent would add 100, so the sum of 1 proves both
    // a single call and its moment.
    addEffect(scene, "fountain", {}, 0, [&](Node* effect) { calls += effect->parent() ? 1 : 100; });
    // One second of emission and one of waiting are 60 steps; the effect is gone after one more.
    EXPECT_EQ(stepsUntilGone(), 61);
    EXPECT_EQ(calls, 1);
}

TEST_F(ParticleSystemTest, AnUnknownEffectLastsTwoSecondsAndAnEmptyOneAStep) {
    addEffect(scene, "unknown", {}, 0);
    EXPECT_EQ(stepsUntilGone(), 61);
    EXPECT_THAT(Files::takeMissing(), testing::Contains("effect unknown"));

    load(EffectBytes().i16(1).text("Aa").i32(0).f32({0, 0, 0}).u8({0}).i16(0));
    // Both give 2112 with the factor 31: 65 * 31 + 97 and 66 * 31 + 66. The lookup goes by this
    // hash and so finds the empty effect, which ends after one step instead of 61.
    addEffect(scene, "BB", {}, 0);  // The two names hash alike.
    EXPECT_EQ(stepsUntilGone(), 1);
}

TEST_F(ParticleSystemTest, ALoopingEffectStartsAgainAndOutlivesItsDefinition) {
    ParticleSystem* effect = addLoopingEffect(scene, "fountain", {400, 240}, 0);
    // Replaces the definition while the effect is running; the effect has to keep the old one
    // alive.
    load(fountain());
    // Just past one cycle of 2 s, when the last births are a second old and few particles are
    // left. Half a second of the next cycle must add more than 20.
    effect->update(2.01f);
    const int atTheEnd = ParticleSpace::GetLiveCount();
    effect->update(0.5f);
    EXPECT_GT(ParticleSpace::GetLiveCount(), atTheEnd + 20);
    EXPECT_EQ(stepsUntilGone(), 1000);
}

TEST_F(ParticleSystemTest, CopiesShareTheirScrollingAndOneDrawCall) {
    for (int i = 0; i < 2; ++i) addEffect(scene, "fountain", {400, 240}, 0)->update(0.2f);
    Director::draw(false);
    // Each copy takes 6 steps of 0.01. The sum is 0.12 because the offset belongs to the shared
    // definition and not to the copy.
    EXPECT_FLOAT_EQ(manager.FindDefinition("fountain")->generators[0].render.scrollU, 0.12f);
    EXPECT_EQ(Director::renderer().statistics().drawCalls, 1);
}

TEST_F(ParticleSystemTest, TheManagerDrivesSoManyCycles) {
    Listener listener;
    manager.AddParticlesSystem(scene, 0, 0, "fountain", 3, &listener);
    EXPECT_EQ(stepsUntilGone(), 1000) << "frames do not step it";
    // Three cycles of 2 s end at 6 s: 5.9 is too early and 6.1 is past it. The further update
    // shows that the end is not reported twice.
    manager.particleSystemUpdate(5.9f);
    EXPECT_EQ(listener.ends, 0);
    manager.particleSystemUpdate(0.2f);
    manager.particleSystemUpdate(0.2f);
    EXPECT_EQ(listener.starts, 1);
    EXPECT_EQ(listener.ends, 1);
    EXPECT_EQ(scene->childCount(), 0);
}

TEST_F(ParticleSystemTest, SurvivesAnyCutAndAnyChangedByte) {
    const std::string whole = fountain().data;
    for (size_t i = 0; i < whole.size(); ++i) {
        // Three variants for each position: the file cut there, and the byte made 7F or FE. In the
        // first byte of a length these give a huge and a negative number.
        for (const std::string& damaged :
             {whole.substr(0, i), std::string(whole).replace(i, 1, "\x7F"), std::string(whole).replace(i, 1, "\xFE")}) {
            load({damaged});
            // There is nothing to compare here: playing, drawing and removing whatever was loaded
            // has to work, and the fixture then checks that no particle is left over.
            addEffect(scene, "fountain", {400, 240}, 0)->update(0.15f);
            Director::draw(false);
            scene->removeAllChildren();
            Director::step(0);
        }
    }
}

/// The effects of the real package.
class PackagedEffects : public ParticleSystemTest {
protected:
    PackagedEffects() { manager.LoadParticleSystems(); }
};

TEST_F(PackagedEffects, AllThatTheGamePlaysShowAndStayWithinTheirShareOfThePool) {
    // The bound is for one copy of the effect. Of a pool of 2000, an effect with at most 12
    // particles can be shown 166 times at once.
    const struct {
        bool loop;
        int mostParticles;
        std::string names;
    } groups[] = {
        {true, 150, "changjing_guang changjing_huo changjing_xue changjing_hai"},
        {true, 45, "fanwei fanweipao ann1 zhuzianrw960 ljx_relly"},
        {true, 12,
         "guanghuangong guanghuangong_di guanghuanbao guanghuanbao_di guanghuanjin guanghuanjin_di tieguan base "
         "barracks barracks2 bingying bingying2"},
        {false, 110, "hebao renwuwancheng"},
        {false, 60,
         "shengji shengji_di shengjiqiang shengjiqiang_di shengji_yx yanjiu zhangai baoshi jianzhuzha jianzhuzha_di "
         "jixiezha hebao_di yanwu_1 yanwu_2 yanwu_3 yanwu_4 yanwu_5 fushi"},
        {false, 25,
         "penhuo dianta dianji zhiyu zhiyu_di jiaxue jiaxue_di relly ls_relly ls_relly_di ljx_relly_bao fushiqiang "
         "bfx_relly_u_di bfx_relly_ru_di bfx_relly_r_di bfx_relly_rd_di bfx_relly_d_di bfx_relly_ld_di "
         "bfx_relly_l_di bfx_relly_lu_di"},
    };
    for (const auto& group : groups) {
        for (const auto name : split(group.names, " ")) {
            manager.AddParticlesSystem(scene, {400, 240}, 0, std::string(name), group.loop);
            int peak = 0;
            // Up to 13.3 s, or less if the effect leaves by itself. Only one effect is in the
            // scene at a time, so the pool's count is its own.
            for (int step = 0; step < 400 && scene->childCount() > 0; ++step) {
                Director::step(1.0f / 30);
                peak = std::max(peak, ParticleSpace::GetLiveCount());
            }
            EXPECT_THAT(peak, testing::AllOf(testing::Gt(0), testing::Le(group.mostParticles))) << name;
            // An effect that does not loop must have finished within the 400 steps, and a looping
            // one must still be showing.
            EXPECT_EQ(ParticleSpace::GetLiveCount() > 0, group.loop) << name;
            scene->removeAllChildren();
            Director::step(0);
        }
    }
    // Reached only after every effect has played, so a name or picture that was not found in any
    // of them fails here.
    EXPECT_THAT(Files::takeMissing(), testing::IsEmpty());
}

TEST_F(PackagedEffects, ThoseThatTheGameWaitsForKeepTheirLength) {
    const auto lengthOf = [&](const char* name) { return addEffect(scene, name, {}, 0)->GetCycleLength(); };
    // The tolerance is a little more than one step of 0.033 s.
    EXPECT_NEAR(lengthOf("dianta"), 0.8, 0.04);
    EXPECT_LT(lengthOf("jianzhuzha_di"), lengthOf("jianzhuzha"));
}

TEST_F(PackagedEffects, TheBurstsOfAShellDrawAndLeave) {
    for (const char* digit : {"1", "2", "3", "4"}) {
        scene->addAt(create<Emitter>(std::string("Animation/effect/attack_") + digit + ".plist"), {400, 240});
        // Drawn before the first step, so a burst has to show something at once.
        Director::draw(false);
        EXPECT_GT(Director::renderer().statistics().quads, 0) << digit;
        EXPECT_THAT(stepsUntilGone(), testing::AllOf(testing::Gt(5), testing::Lt(31))) << digit;
    }
    // Without its file the emitter has nothing to play and must leave the scene by itself.
    scene->addChild(create<Emitter>("absent.plist"));
    EXPECT_EQ(stepsUntilGone(), 1);
}

}  // namespace
