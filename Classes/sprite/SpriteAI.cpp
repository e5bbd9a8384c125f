/*
 * Holds the controllers that drive idle objects and starts or stops them together. Adding a sprite
 * first drops controllers whose object has gone, and the new one gets its command before RunAi,
 * which picks the behaviour from it.
 */
#include "sprite/SpriteAI.h"

using namespace engine;

void SpriteAI::addSpriteWithCommand(TileMapSprite* sprite, SpriteAiCommand command) {
    std::erase_if(controlers_, [](const auto& controler) { return !controler->hasSprite(); });
    SpriteAiControler* controler = controlers_.emplace_back(SpriteAiControler::createWithSpriteModel(sprite));
    controler->sendCommand(std::move(command));
    controler->RunAi();
}

void SpriteAI::run() {
    // A controller that has retired leaves the list as it runs.
    for (SpriteAiControler* controler : std::vector(controlers_)) controler->RunAi();
}

// Stopped controllers stay in the list, so a later run() can start them again.
void SpriteAI::stopAllAi() {
    for (SpriteAiControler* controler : controlers_) controler->stopRunAI();
}

void SpriteAI::removeElment(SpriteAiControler* controler) { std::erase(controlers_, controler); }
