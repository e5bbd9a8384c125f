#pragma once

#include <string>
#include <string_view>

#include "json/Json.h"
#include "scene/Layer.h"

namespace engine {
class ProgressBar;
class Sprite;
class SystemLabel;
}  // namespace engine

/// The load scene's one screen. After a start or a reload it shows the cover and leads the player through the login;
/// on a change of place it only shows a loading picture. Either way it follows the loader's progress and then hands
/// over to the game scene.
class LoadLayer : public engine::Layer {
public:
    enum class NodeName { Registration, Login };

    bool init();
    void onExit() override;

    // The passport road (LoadLayerAccount.cpp). Its replies may outlive the screen, so these need none.
    static void checkVersionCallback();
    static void login();
    static void login(const std::string& account, const std::string& password);
    static void LoginCallback(const engine::Json& reply);
    static void registCallback(const engine::Json& reply);
    static void QuiclyLoignCallback(const engine::Json& reply);
    /// Whether the text holds anything but ASCII letters and digits.
    static bool checkStrHasUtf(std::string_view text);

private:
    void showCover();
    void showLoadingPicture();
    void showTipAndVersion();

    void callbackProgress(engine::Object* payload);
    void showProgress(const std::string& status, float progress);
    void animateLoadingPicture();
    void callbackLoginfinish();

    void callback_login();
    void callbackRegist_touch(engine::Object* payload);
    void callbackLogin(engine::Object* payload);
    void callbackRigest(engine::Object* payload);
    void ShowNode(NodeName panel);
    static void HideNode(NodeName panel);

    // Children; the first three belong to the cover, the last to the loading picture.
    engine::ProgressBar* bar_ = nullptr;
    engine::Sprite* barBackground_ = nullptr;
    engine::SystemLabel* status_ = nullptr;
    engine::Sprite* loadingLine_ = nullptr;
};
