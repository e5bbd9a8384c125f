#include "economy/host/LumoBuildLayer.h"

using namespace engine;

void LumoBuildLayer::addSettingLayer() {
    open(nullptr, kSettings, Pop::Yes);  // TODO(LumoBuildNodeLayer): make<LumoBuildNodeLayer>()
}

void LumoBuildLayer::removeSettingLayer() { close(kSettings); }

void LumoBuildLayer::addSetLayer(int /*mode*/) {
    open(nullptr, kNoTag, Pop::Yes);  // TODO(SetLayer): make<SetLayer>(mode)
}

void LumoBuildLayer::removeSetLayer() { closeAll(Textures::Keep); }

void LumoBuildLayer::addChangeLayer() {
    open(nullptr, kNoTag, Pop::Yes);  // TODO(ChangeLayer): make<ChangeLayer>()
}

void LumoBuildLayer::removeChangeLayer() { closeAll(); }
