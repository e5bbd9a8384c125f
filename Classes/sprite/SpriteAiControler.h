#pragma once

#include "core/Callback.h"
#include "sprite/SpriteAiCommand.h"

/// Drives the idle behaviour of one map object as a chain of waits, walks and turns that starts itself again.
/// The chain is made of the object's own actions, so it ends with the object.
class SpriteAiControler : public engine::Object {
public:
    static SpriteAiControler* createWithSpriteModel(TileMapSprite* sprite);
    explicit SpriteAiControler(TileMapSprite* sprite);

    bool getisRunCommand() const { return isRunning_; }
    void setisRunCommand(bool isRunning) { isRunning_ = isRunning; }
    bool hasSprite() const { return sprite_ != nullptr; }
    void sendCommand(SpriteAiCommand command) { command_ = std::move(command); }
    void RunAi();
    /// Stops waits and turns. A walk under way goes on, and the chain with it.
    void stopRunAI();
    /// Retires the controller.
    void updateCommand();
    void finishCommand() {}

private:
    void after(float seconds, engine::Callback<void()> step);

    void FreeInCamp();
    void callbackk_FreeInCamp();
    void worker();
    void callback_worker_move();
    void callback_worker_work() {}
    void MachineGunStandBy();
    void callbackk_MachineGunStandBy(int goal) { callbackk_MachineGun_RotateTo(goal); }
    void callbackk_MachineGun_RotateTo(int goal);
    void ArmyAttack() {}
    void ArmyDead();

    engine::Weak<TileMapSprite> sprite_;
    SpriteAiCommand command_;
    bool isRunning_ = false;
};
