#pragma once

#include <jni.h>

#include <initializer_list>

#include "audio/SoundOutput.h"
#include "core/Host.h"

/// The host when a Java VM has loaded the library. Everything that it is asked for becomes a call of a static Java
/// method; a method that the app does not have is left out.
class JavaHost : public engine::Host, public engine::SoundOutput {
public:
    void setVirtualMachine(JavaVM* vm) { vm_ = vm; }

    /// Java's strings are UTF-16, and its own "UTF" functions mangle what lies beyond the basic plane.
    static std::string toText(JNIEnv* env, jstring string);
    static jstring toJava(JNIEnv* env, std::string_view text);

    bool call(const std::string& className, const std::string& method) override;
    bool callWithText(const std::string& className, const std::string& method, const std::string& text) override;
    std::optional<std::string> askText(const std::string& className, const std::string& method) override;

    void showAlert(const std::string& title, const std::string& text) override { tell("showAlert", {title, text}); }
    void showKeyboard(const engine::Rect&) override { tell("showKeyboard"); }
    void hideKeyboard() override { tell("hideKeyboard"); }

    void channelLogin(LoginHandler handler) override;
    void reportChannelLogin(bool success, const std::string& userId);
    void channelLogout() override { tell("channelLogout"); }
    void openChannelUserCenter() override { tell("openChannelUserCenter"); }

    void playMusic(const std::string& path, bool loop) override { tell(loop ? "loopMusic" : "playMusic", {path}); }
    void stopMusic() override { tell("stopMusic"); }
    void pauseMusic() override { tell("pauseMusic"); }
    void rewindMusic() override { tell("rewindMusic"); }
    void preloadEffect(const std::string& path) override { tell("preloadEffect", {path}); }
    void playEffect(const std::string& path, bool loop) override { tell(loop ? "loopEffect" : "playEffect", {path}); }
    void stopAllEffects() override { tell("stopAllEffects"); }
    void pauseAllEffects() override { tell("pauseAllEffects"); }
    void unloadAll() override { tell("unloadSounds"); }

private:
    using Texts = std::initializer_list<std::string_view>;

    /// Calls a method of the class that serves the engine.
    bool tell(const std::string& method, Texts arguments = {});
    /// Nothing when the method is missing or has thrown; otherwise its result, which for a void method is empty.
    std::optional<std::string> invoke(const std::string& className, const std::string& method, Texts arguments,
                                      bool returnsText);

    JavaVM* vm_ = nullptr;
    LoginHandler onLogin_;
};
