#pragma once

#include "core/Callback.h"
#include "json/Json.h"

/// Who waits for a reply of the game server: `{this, &Panel::onReply}`, or `{}` for nobody. It receives the whole
/// reply, parsed, and is not called if its target has gone meanwhile or if the request failed.
using ReplyHandler = engine::Callback<void(const engine::Json& reply)>;

/// Whether the server carried the action out.
inline bool isAccepted(const engine::Json& reply) { return reply["return_code"].asInt() == 0; }

/// The text that the server sent with a reply: the "msg" of its "data", or "data" itself.
inline std::string replyMessage(const engine::Json& reply) {
    const engine::Json& data = reply["data"];
    return (data.isObject() ? data["msg"] : data).asString();
}
