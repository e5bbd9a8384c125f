/*
 * Reads and flips the hub's two sound settings and gives a button the matching pictures.
 * flipSwitch stores the new value before it redraws, so the button shows what the hub holds.
 */
#include "settings/SoundSwitch.h"

#include "data/DataManager.h"
#include "widgets/MenuItem.h"

using namespace engine;

namespace {

bool isOn(SoundSwitch which) {
    return which == SoundSwitch::Music ? hub().getMusic_off_on() : hub().getEffect_off_on();
}

}  // namespace

void SetSwitchState(bool on, Node* button) {
    const std::string stem = on ? "Public_pictures/optionsopen_" : "Public_pictures/optionsclose_";
    // A null button, or one that is not an ImageItem, keeps its look, while flipSwitch still
    // changes the setting.
    if (auto* item = dynamic_cast<ImageItem*>(button)) item->setPictures(stem + "0.png", stem + "1.png");
}

void showSwitchState(SoundSwitch which, Node* button) { SetSwitchState(isOn(which), button); }

void flipSwitch(SoundSwitch which, Node* button) {
    which == SoundSwitch::Music ? hub().setMusic_off_on(!isOn(which)) : hub().setEffect_off_on(!isOn(which));
    showSwitchState(which, button);
}
