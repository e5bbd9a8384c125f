/*
 * Carries the engine's requests to static Java methods and turns text between UTF-16 and UTF-8.
 * The calls end in invoke, which builds the signature from the arguments and reports a missing
 * method, an exception or a thread without a Java environment as no result. A channel login is
 * answered later, through the handler kept here.
 */
#include "JavaHost.h"

#include <vector>

#include "core/Text.h"

namespace {

constexpr char kEngineServices[] = "com/quillfen/Vantrel/GameRenderer";
constexpr char kStringType[] = "Ljava/lang/String;";

bool isHighSurrogate(char32_t unit) { return (unit & 0xFC00) == 0xD800; }
bool isLowSurrogate(char32_t unit) { return (unit & 0xFC00) == 0xDC00; }

}  // namespace

std::string JavaHost::toText(JNIEnv* env, jstring string) {
    if (!string) return {};
    std::vector<jchar> units(env->GetStringLength(string));
    env->GetStringRegion(string, 0, static_cast<jsize>(units.size()), units.data());

    std::string text;
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t character = units[i];
        if (isHighSurrogate(character) && i + 1 < units.size() && isLowSurrogate(units[i + 1])) {
            // Each half brings ten bits: 0xD83D and 0xDE00 give 0x3D << 10 | 0x200 = 0xF600, and
            // adding 0x10000 makes 0x1F600. The increment skips the low half, which is used up
            // here.
            character = 0x10000 + ((character & 0x3FF) << 10 | (units[++i] & 0x3FF));
        } else if (isHighSurrogate(character) || isLowSurrogate(character)) {
            character = engine::kReplacementCharacter;
        }
        text += engine::toUtf8(character);
    }
    return text;
}

jstring JavaHost::toJava(JNIEnv* env, std::string_view text) {
    std::vector<jchar> units;
    while (!text.empty()) {
        const char32_t character = engine::takeCharacter(text);
        if (character < 0x10000) {
            units.push_back(character);
        } else {
            // The reverse: 0x1F600 less 0x10000 is 0xF600, whose upper bits 0x3D give 0xD83D. The
            // low half needs no subtraction, as 0x10000 has no bits there.
            units.push_back(0xD800 | (character - 0x10000) >> 10);
            units.push_back(0xDC00 | (character & 0x3FF));
        }
    }
    return env->NewString(units.data(), static_cast<jsize>(units.size()));
}

bool JavaHost::call(const std::string& className, const std::string& method) {
    return invoke(className, method, {}, false).has_value();
}

bool JavaHost::callWithText(const std::string& className, const std::string& method, const std::string& text) {
    return invoke(className, method, {text}, false).has_value();
}

std::optional<std::string> JavaHost::askText(const std::string& className, const std::string& method) {
    return invoke(className, method, {}, true);
}

void JavaHost::channelLogin(LoginHandler handler) {
    // Kept before the call, so that the handler is in place even if Java answers during it.
    onLogin_ = handler;
    if (!tell("channelLogin")) Host::channelLogin(std::move(handler));
}

void JavaHost::reportChannelLogin(bool success, const std::string& userId) {
    // Runs a copy, so a handler that starts another login can replace the stored one meanwhile.
    if (const LoginHandler handler = onLogin_) handler(success, userId);
}

bool JavaHost::tell(const std::string& method, Texts arguments) {
    return invoke(kEngineServices, method, arguments, false).has_value();
}

std::optional<std::string> JavaHost::invoke(const std::string& className, const std::string& method, Texts arguments,
                                            bool returnsText) {
    JNIEnv* env = nullptr;
    if (!vm_ || vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) != JNI_OK) return std::nullopt;
    if (env->PushLocalFrame(8) != JNI_OK) return std::nullopt;

    std::string signature = "(";
    std::vector<jvalue> values;
    for (const std::string_view argument : arguments) {
        signature += kStringType;
        values.push_back({.l = toJava(env, argument)});
    }
    signature += std::string(")") + (returnsText ? kStringType : "V");

    const jclass type = env->FindClass(className.c_str());
    const jmethodID id = type ? env->GetStaticMethodID(type, method.c_str(), signature.c_str()) : nullptr;
    jobject returned = nullptr;
    if (id && returnsText) returned = env->CallStaticObjectMethodA(type, id, values.data());
    if (id && !returnsText) env->CallStaticVoidMethodA(type, id, values.data());

    // A missing class or method leaves an exception behind too, which must not reach our Java caller.
    std::optional<std::string> result;
    // A void call leaves returned null, which toText makes an empty string, so success still has a
    // value. The text is copied out before the frame that holds the reference goes.
    if (!env->ExceptionCheck()) result = toText(env, static_cast<jstring>(returned));
    env->ExceptionClear();
    env->PopLocalFrame(nullptr);
    return result;
}
