#pragma once

#include "economy/host/LumoBuilderInterface.h"

namespace engine {
class Json;
}

struct struct_message;

class LumoBuildReceiveHero;
struct LumoBuildReceiveHeroLoader : LumoBuildLoaderInterface<LumoBuildReceiveHero> {};

/// The inbox row of a hero to collect, or of a text notice to dismiss.
class LumoBuildReceiveHero : public LumoBuilderInterface<LumoBuildReceiveHero, LumoBuildReceiveHeroLoader> {
public:
    static constexpr char kLayoutClass[] = "LumoBuildHeroGainMsg";

    /// Asks the server for the hero of a message. It answers with skill books if that kind is already owned.
    static void claimHero(const std::string& messageId);

    void setUp(int inboxIndex);
    void UpDate(int inboxIndex);

private:
    Bindings bindings() override { return {selector("OnMenuClicked", &LumoBuildReceiveHero::OnMenuClicked)}; }

    static void callbackServiceData(const engine::Json& reply);

    /// Null when the inbox has shrunk since the row was built.
    const struct_message* message() const;
    void OnMenuClicked(engine::Node* sender);
    void ReceiveCallback();

    int index_ = 0;
};
