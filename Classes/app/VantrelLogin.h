#pragma once

#include <string>

#include "data/Singleton.h"
#include "protocol/ReplyHandler.h"

/// The client of the publisher's passport service, which keeps the accounts. It holds no account itself and hands
/// each reply on whole; a failed exchange brings up the network-error box instead. Of two requests of one kind, the
/// later one's handler gets both replies.
class VantrelLogin : public engine::Object, public Singleton<VantrelLogin> {
public:
    /// `account` is the full name, with its suffix.
    void Login(ReplyHandler onReply, const std::string& account, const std::string& password);
    void Register(ReplyHandler onReply, const std::string& account, const std::string& password);
    /// Has the service make up an account; the reply carries its "passport" and "password".
    void QuicklyLogin(ReplyHandler onReply);

private:
    void callback_Login(const engine::Json& reply) { onLogin_(reply); }
    void callback_Register(const engine::Json& reply) { onRegister_(reply); }
    void callback_QuicklyLogin(const engine::Json& reply) { onQuickLogin_(reply); }

    ReplyHandler onLogin_, onRegister_, onQuickLogin_;
};
