/*
 * Gives panel tests a scene with a panel host, a finger and a way to read the screen. `tapPicture`
 * finds a shown sprite by its frame, and the taps end in a touch sent to the dispatcher at the
 * node's middle. `textsOf` reads labels back from the same tree.
 */
#include "Classes/support/PanelTest.h"

#include "ParticleSystemManager.h"
#include "storage/Files.h"

using namespace engine;

namespace {

const Node* findPicture(const Node* node, const SpriteFrame* picture) {
    // A hidden node hides everything below it, so its children are not searched.
    if (!node->isVisible()) return nullptr;
    if (const auto* sprite = dynamic_cast<const Sprite*>(node);
        sprite && sprite->frame() && sprite->frame()->name == picture->name)
        return node;
    for (const Node* child : node->children()) {
        if (const Node* found = findPicture(child, picture)) return found;
    }
    return nullptr;
}

}  // namespace

PanelTest::PanelTest() {
    // Empties the list of missing files, so that the destructor reports only those of this test.
    Files::takeMissing();
    ParticleSystemManager::GetInstance()->LoadParticleSystems();
    hub().setAndroidscaleX(0.8333333f);
    hub().setAndroidscaleY(0.75f);
    LumoBuildLayer::setshareLumoBuildNull();
    scene().addChild(&panelHost());
}

PanelTest::~PanelTest() { EXPECT_THAT(Files::takeMissing(), testing::IsEmpty()); }

void PanelTest::touch(Phase phase, Vec2 point) {
    const TouchDispatcher::Finger finger[] = {{0, point}};
    TouchDispatcher::dispatch(phase, finger);
}

void PanelTest::tap(Vec2 point) {
    touch(Phase::Began, point);
    touch(Phase::Ended, point);
}

void PanelTest::tap(const Node* node) {
    // Ends only this function: the test is marked as failed but goes on. A picture that was not
    // found arrives here as null.
    ASSERT_NE(node, nullptr);
    tap(middleOf(node));
}

void PanelTest::tapPicture(const std::string& picture) {
    // Adds the picture's name to a failure in `tap`, which knows only the node.
    SCOPED_TRACE(picture);
    const SpriteFrame* frame = SpriteFrame::named(picture);
    ASSERT_NE(frame, nullptr);
    tap(findPicture(&scene(), frame));
}

std::vector<std::string> PanelTest::textsOf(const Node* node) {
    if (!node || !node->isVisible()) return {};
    std::vector<std::string> texts;
    if (const auto* label = dynamic_cast<const Label*>(node)) texts.push_back(label->text());
    for (const Node* child : node->children()) {
        for (std::string& text : textsOf(child)) texts.push_back(std::move(text));
    }
    return texts;
}

std::string PanelTest::textOf(const Node* label) {
    const std::vector<std::string> texts = textsOf(label);
    // A null or hidden label reads as empty text, just like a label without any.
    return texts.empty() ? "" : texts.front();
}
