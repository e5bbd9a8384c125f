// What the app's Java side calls, all of it on the thread of the drawing surface.

#include <vector>

#include "JavaHost.h"
#include "app/Deployment.h"
#include "app/Launch.h"
#include "app/ShareClass.h"
#include "input/Keyboard.h"
#include "input/TouchDispatcher.h"
#include "scene/Director.h"
#include "storage/Files.h"
#include "storage/KeyValueStore.h"

using namespace engine;

namespace {
// The same object is installed as Host and SoundOutput and keeps the login handler, so an answer
// that comes in through nativeChannelLogin finds the handler that the request left.
JavaHost& host() { return immortal<JavaHost>(); }
}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    // Calls into Java give nothing while the host has no virtual machine, so it is set before the
    // host is installed.
    host().setVirtualMachine(vm);
    Host::install(&host());
    SoundOutput::install(&host());
    return JNI_VERSION_1_4;
}

JNIEXPORT void JNICALL Java_com_quillfen_Vantrel_Vantrel_RunCoutem(JNIEnv* env, jclass, jstring command) {
    // A null command arrives here as empty text.
    ShareClass::getInstance()->runCommand(JavaHost::toText(env, command));
}

/// Before nativeInit. The two servers are given as "host:port".
JNIEXPORT void JNICALL Java_com_quillfen_Vantrel_GameRenderer_nativeConfigure(JNIEnv* env, jclass, jstring package,
                                                                              jstring dataFolder, jstring statusServer,
                                                                              jstring passportServer) {
    Files::setPackagePath(JavaHost::toText(env, package));
    KeyValueStore::openAll(JavaHost::toText(env, dataFolder));
    deployment().statusServer = JavaHost::toText(env, statusServer);
    deployment().passportServer = JavaHost::toText(env, passportServer);
}

JNIEXPORT void JNICALL Java_com_quillfen_Vantrel_GameRenderer_nativeInit(JNIEnv*, jclass, jint width, jint height) {
    launchGame(width, height);
}

JNIEXPORT void JNICALL Java_com_quillfen_Vantrel_GameRenderer_nativeStep(JNIEnv*, jclass, jfloat seconds) {
    Director::step(seconds);
}

JNIEXPORT void JNICALL Java_com_quillfen_Vantrel_GameRenderer_nativeDraw(JNIEnv*, jclass) { Director::draw(); }

/// `phase` is 0 down, 1 move, 2 up or 3 cancel. Each finger is three numbers: its id, and x and y in surface pixels.
JNIEXPORT void JNICALL Java_com_quillfen_Vantrel_GameRenderer_nativeTouches(JNIEnv* env, jclass, jint phase,
                                                                            jfloatArray fingers) {
    // The phase is cast to the enum below, so a number outside its range is dropped here, and so
    // is a null array, whose length JNI must not be asked for.
    if (!fingers || phase < 0 || phase > static_cast<int>(TouchDispatcher::Phase::Cancelled)) return;
    std::vector<jfloat> numbers(env->GetArrayLength(fingers));
    env->GetFloatArrayRegion(fingers, 0, static_cast<jsize>(numbers.size()), numbers.data());

    std::vector<TouchDispatcher::Finger> touching;
    // A finger is taken only when its three numbers are there: of seven numbers, those from 0 and
    // 3 make two fingers, and the last is ignored because 6 + 2 is not below 7.
    for (size_t i = 0; i + 2 < numbers.size(); i += 3) {
        // The id comes as a float and is cut back to a whole number; the position is turned into
        // design units before the dispatcher sees it.
        touching.push_back({static_cast<int>(numbers[i]), Director::toDesignPoint({numbers[i + 1], numbers[i + 2]})});
    }
    TouchDispatcher::dispatch(static_cast<TouchDispatcher::Phase>(phase), touching);
}

JNIEXPORT void JNICALL Java_com_quillfen_Vantrel_GameRenderer_nativeInsertText(JNIEnv* env, jclass, jstring text) {
    Keyboard::insert(JavaHost::toText(env, text));
}

JNIEXPORT void JNICALL Java_com_quillfen_Vantrel_GameRenderer_nativeDeleteBackward(JNIEnv*, jclass) {
    Keyboard::deleteBackward();
}

JNIEXPORT void JNICALL Java_com_quillfen_Vantrel_GameRenderer_nativeChannelLogin(JNIEnv* env, jclass, jboolean success,
                                                                                 jstring userId) {
    // Does nothing when no login has been asked for, since the host then has no handler.
    host().reportChannelLogin(success, JavaHost::toText(env, userId));
}

JNIEXPORT void JNICALL Java_com_quillfen_Vantrel_GameRenderer_nativeOnPause(JNIEnv*, jclass) { sendGameToBackground(); }

JNIEXPORT void JNICALL Java_com_quillfen_Vantrel_GameRenderer_nativeOnResume(JNIEnv*, jclass) {
    bringGameToForeground();
}

}  // extern "C"
