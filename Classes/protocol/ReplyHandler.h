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

// Each request answers in one of the two forms, and a panel reads the one its request is answered in, so that a
// server that answers in the other form shows up rather than being covered over.

/// The text that is the reply's "data" itself.
inline std::string replyText(const engine::Json& reply) { return reply["data"].asString(); }
/// The text in the "msg" of the reply's "data".
inline std::string replyMsg(const engine::Json& reply) { return reply["data"]["msg"].asString(); }
