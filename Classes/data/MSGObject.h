#pragma once

#include "core/Object.h"
#include "json/Json.h"

/// The payload of the game's notifications: a JSON node of its own.
class MSGObject : public engine::Object {
public:
    static MSGObject* create(engine::Json node) { return engine::make<MSGObject>(std::move(node)); }
    /// What an observer's payload carries; a null node when it is no MSGObject.
    static engine::Json nodeOf(engine::Object* payload) {
        auto* message = dynamic_cast<MSGObject*>(payload);
        return message ? message->node_ : engine::Json();
    }

    explicit MSGObject(engine::Json node) : node_(std::move(node)) {}

    engine::Json& getJSONNode() { return node_; }

private:
    engine::Json node_;
};
