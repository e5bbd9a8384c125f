#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/Geometry.h"

namespace engine {

/// Whatever runs the library: a Java activity, the desktop window or the play driver. Called on the main thread.
/// The defaults describe a host that offers nothing.
class Host {
public:
    virtual ~Host() = default;

    /// The installed host, or one that offers nothing.
    static Host& current();
    /// The host is not owned; null uninstalls it.
    static void install(Host* host);

    /// A box outside the scene. It does not block and outlives scene changes.
    virtual void showAlert(const std::string& /*title*/, const std::string& /*text*/) {}

    /// `field` is where the text is being typed, in design points.
    virtual void showKeyboard(const Rect& /*field*/) {}
    virtual void hideKeyboard() {}

    // Static methods of a Java class, or what stands in for them. False or nothing: there is no such method.
    virtual bool call(const std::string& /*className*/, const std::string& /*method*/) { return false; }
    virtual bool callWithText(const std::string& /*className*/, const std::string& /*method*/,
                              const std::string& /*text*/) {
        return false;
    }
    virtual std::optional<std::string> askText(const std::string& /*className*/, const std::string& /*method*/) {
        return std::nullopt;
    }

    // The distribution channel's account service. The login is answered later, on the main thread.
    using LoginHandler = std::function<void(bool success, const std::string& userId)>;
    virtual void channelLogin(LoginHandler handler);
    virtual void channelLogout() {}
    virtual void openChannelUserCenter() {}
};

}  // namespace engine
