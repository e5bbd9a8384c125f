#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/Object.h"
#include "data/Singleton.h"

namespace engine {
class Json;
}

/// One month of the sign-in calendar.
struct DailySignInfo {
    int year = 0, month = 0;
    int day = 0;  ///< today; 0 in the month before
    int firstDayWeek = 0;
    int monthDays = 0;
    std::vector<int> signedDays;

    /// The entry of a day, counted from 1; 0 for one that the list lacks.
    int entryOf(int number) const {
        return number >= 1 && number <= std::ssize(signedDays) ? signedDays[number - 1] : 0;
    }
};

/// One line on the card of a milestone.
struct DailySignReward {
    std::string text;
};

struct CardReward {
    std::string type;  ///< the name that the player reads
    std::string id;
    int num = 0;

    /// "石油x300"
    std::string text() const { return type + "x" + std::to_string(num); }
};

/// What the server last said about the daily sign-in. It takes the replies of the three sign-in requests, decides
/// whether the window opens and grants the rewards. Reach it with `signIn()`.
class DailySignDateManager : public engine::Object, public Singleton<DailySignDateManager> {
public:
    using Rewards = std::vector<CardReward>;

    /// Posted when a day has been signed or made up for.
    static constexpr char kSigned[] = "QainDaoOnClick";

    /// Asks for the calendar, which opens with the reply.
    void askForCalendar();
    void requestServerData_DailySign_Callback(const engine::Json& reply);
    void requestServerData_Sign_Callback(const engine::Json& reply);
    void requestServerData_RemedySign_Callback(const engine::Json& reply);

    static std::string getType(std::string_view key);
    /// Experience and heroes are left to the server's next report.
    static void AddRewardDate(const Rewards& rewards);

    bool getIsToDaySign() const { return isToDaySign_; }
    /// Yesterday can be made up for, at this price in gems.
    bool getIsShowBuQian() const { return isShowBuQian_; }
    int getBuQianCost() const { return buQianCost_; }
    const DailySignInfo& getCurMonthInfo() const { return curMonthInfo_; }
    const DailySignInfo& getBeforeMonthInfo() const { return beforeMonthInfo_; }
    const std::vector<std::vector<DailySignReward>>& getRewardInfo() const { return rewardInfo_; }
    const std::string& getRewardTips() const { return rewardTips_; }

    const Rewards& getBaseReward() const { return baseReward_; }
    /// The last reward came with cards to turn, of which the server has granted the selected one.
    bool getIsFanPai() const { return isFanPai_; }
    const std::vector<Rewards>& getCardReward() const { return cardReward_; }
    int getSelectCardIndex() const { return selectCardIndex_; }

private:
    void readMonths(const engine::Json& data);
    void ParseServerData(const engine::Json& data);

    bool isToDaySign_ = false, isShowBuQian_ = false, isFanPai_ = false;
    int buQianCost_ = 0, selectCardIndex_ = 0;
    DailySignInfo curMonthInfo_, beforeMonthInfo_;
    std::vector<std::vector<DailySignReward>> rewardInfo_;
    std::vector<Rewards> cardReward_;
    Rewards baseReward_;
    std::string rewardTips_;
};

inline DailySignDateManager& signIn() { return *DailySignDateManager::getInstance(); }
