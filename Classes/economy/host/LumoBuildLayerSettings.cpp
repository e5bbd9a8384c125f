/*
 * Opens and closes three settings panels. The first has the tag kSettings and is closed by it; the
 * other two have no tag, so closing them goes through closeAll().
 */
#include "economy/host/LumoBuildLayer.h"

#include "settings/ChangeLayer.h"
#include "settings/LumoBuildNodeLayer.h"
#include "settings/SetLayer.h"

using namespace engine;

void LumoBuildLayer::addSettingLayer() { open(make<LumoBuildNodeLayer>(), kSettings, Pop::Yes); }

void LumoBuildLayer::removeSettingLayer() { close(kSettings); }

void LumoBuildLayer::addSetLayer(int mode) { open(make<SetLayer>(mode), kNoTag, Pop::Yes); }

void LumoBuildLayer::removeSetLayer() { closeAll(Textures::Keep); }

void LumoBuildLayer::addChangeLayer() { open(make<ChangeLayer>(), kNoTag, Pop::Yes); }

void LumoBuildLayer::removeChangeLayer() { closeAll(); }
