#pragma once

#include "engine/Object.h"
#include "platform/RewardBasedVideoAd.h"

#include <memory>
#include <optional>
#include <string>

namespace vantor {

class HouseAdPanel;
class HouseAdProvider;

// The rewarded video of the house adverts, one for the whole provider.
// Each load builds a fresh video panel; after it is closed the video must be
// loaded again.
class HouseRewardedVideoAd : public RewardBasedVideoAd, public std::enable_shared_from_this<HouseRewardedVideoAd> {
public:
    explicit HouseRewardedVideoAd(HouseAdProvider& provider);
    ~HouseRewardedVideoAd() override;

    void load(const AdRequest& request, const std::string& adUnitId) override;
    bool isLoaded() const override;
    void show() override;

    bool isShowing() const;
    // The panel while one is loading, loaded or showing.
    HouseAdPanel* panel() const;

private:
    enum class State { Empty, Loading, Loaded, Showing };

    HouseAdProvider& provider_;
    State state_ = State::Empty;
    Ptr<HouseAdPanel> panel_;
    std::optional<std::string> loadAfterClose_;  // a load asked for while showing
};

}  // namespace vantor
