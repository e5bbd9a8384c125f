#pragma once

#include "economy/host/LumoBuilderInterface.h"

class TextField;

/// The two fields and the buttons of the login and registration panels. It checks nothing and sends nothing: each press
/// becomes a notification for the load screen.
class AccountPanel {
public:
    enum Button { kClose, kSubmit, kOtherPanel, kQuickAccount };

    /// The payload is the button's tag under the panel's class name.
    static constexpr char kButtonPressed[] = "callbackRegist_touch";
    /// The payload is the password under the account name.
    static constexpr char kLoginSubmitted[] = "callbackRegist_Login";
    static constexpr char kRegistrationSubmitted[] = "callbackRegist_Rigest";

    /// The fields are the panel's children and go with it.
    void removeTextField() {}

protected:
    /// On the small screen the fields stand at these fractions of their place-holders' x.
    void addFields(engine::Node& panel, float smallAccountX, float smallPasswordX);
    void post(int button, const char* panelClass, const char* submitted) const;

    TextField* account_ = nullptr;
    TextField* password_ = nullptr;
};

class LumoBuildGameLandOne;
struct LumoBuildGameLandOneLoader : LumoBuildLoaderInterface<LumoBuildGameLandOne> {};

/// The login panel, filled in with the saved account.
class LumoBuildGameLandOne : public LumoBuilderInterface<LumoBuildGameLandOne, LumoBuildGameLandOneLoader>,
                             public AccountPanel {
public:
    static constexpr char kLayoutClass[] = "LumoBuildGameLandOne";

    void setUp() { reset(); }
    void reset();
    void OnMenuGameLandClicked(engine::Node* sender) { post(sender->tag(), kLayoutClass, kLoginSubmitted); }

private:
    Bindings bindings() override {
        return {selector("OnMenuGameLandClicked", &LumoBuildGameLandOne::OnMenuGameLandClicked)};
    }
};

class LumoBuildGameLandTwo;
struct LumoBuildGameLandTwoLoader : LumoBuildLoaderInterface<LumoBuildGameLandTwo> {};

/// The registration panel.
class LumoBuildGameLandTwo : public LumoBuilderInterface<LumoBuildGameLandTwo, LumoBuildGameLandTwoLoader>,
                             public AccountPanel {
public:
    static constexpr char kLayoutClass[] = "LumoBuildGameLandTwo";

    void setUp() { reset(); }
    void reset() { addFields(*this, 1, 0.95f); }
    void OnMenuGameLandClicked(engine::Node* sender) { post(sender->tag(), kLayoutClass, kRegistrationSubmitted); }

private:
    Bindings bindings() override {
        return {selector("OnMenuGameLandClicked", &LumoBuildGameLandTwo::OnMenuGameLandClicked)};
    }
};
