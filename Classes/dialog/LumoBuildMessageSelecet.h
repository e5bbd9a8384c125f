#pragma once

#include <string>
#include <utility>

#include "economy/host/LumoBuildLayer.h"
#include "economy/host/LumoBuilderInterface.h"

class LumoBuildMessageSelecet;
struct LumoBuildMessageSelecetLoader : LumoBuildLoaderInterface<LumoBuildMessageSelecet> {};

/// The yes/no dialog before an action that cannot be taken back. Yes carries the action out; where that is a request,
/// the dialog stays until the reply has come. Open it with the panel host's `addmessageLayer`.
class LumoBuildMessageSelecet : public LumoBuilderInterface<LumoBuildMessageSelecet, LumoBuildMessageSelecetLoader> {
public:
    static constexpr char kLayoutClass[] = "LumoBuildMessageSelecet";

    void setUp(Question question, std::string id) { upset(question, std::move(id)); }
    /// Keeps the question and its argument, and words the question.
    void upset(Question question, std::string id);

private:
    Bindings bindings() override {
        return {selector("OnMenuPublicButtonClicked", &LumoBuildMessageSelecet::OnMenuPublicButtonClicked)};
    }

    void OnMenuPublicButtonClicked(engine::Node* sender);
    /// False for a question whose answer waits for no reply.
    bool sendRequest();
    void actAtOnce();
    void close();

    Question selectType_{};
    std::string selectId_;
    bool requestSent_ = false;
};
