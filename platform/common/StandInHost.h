#pragma once

#include "common/HostSettings.h"
#include "core/Host.h"
#include "scene/Director.h"

/// Stands in for a phone's Java side and for the channel's account service, and leads the game through its
/// life. It is the installed host for as long as it exists.
class StandInHost : public engine::Host {
public:
    /// The stores are kept in `dataFolder`, or in memory if that is empty.
    StandInHost(const std::string& dataFolder, ChannelSettings channel);
    ~StandInHost() override;

    /// On a surface of the director's frame size.
    void launch(const Program& program = {});
    /// Each is passed on only when it changes something, so the game never comes back without having left.
    void enterBackground();
    void enterForeground();
    bool isInBackground() const { return inBackground_; }
    /// The channel's own screens have asked for the app to end.
    bool wantsToExit() const { return wantsToExit_; }

    void showAlert(const std::string& title, const std::string& text) override;
    bool call(const std::string& className, const std::string& method) override;
    bool callWithText(const std::string& className, const std::string& method, const std::string& text) override;
    std::optional<std::string> askText(const std::string& className, const std::string& method) override;
    void channelLogin(LoginHandler handler) override;
    void openChannelUserCenter() override;

protected:
    virtual void openLink(const std::string& address) { showAlert("打开链接", address); }

private:
    void closeWait();

    ChannelSettings channel_;
    std::optional<Program> program_;
    engine::Weak<engine::Node> waitBox_;
    bool inBackground_ = false, wantsToExit_ = false;
};
