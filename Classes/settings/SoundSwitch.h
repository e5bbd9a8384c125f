#pragma once

namespace engine {
class Node;
}

/// One of the hub's two sound switches, as a button of an options panel shows it.
enum class SoundSwitch { Music, Effects };

/// Gives the button the pictures of "on" or of "off".
void SetSwitchState(bool on, engine::Node* button);
void showSwitchState(SoundSwitch which, engine::Node* button);
void flipSwitch(SoundSwitch which, engine::Node* button);
