#pragma once

#include "engine/Object.h"
#include "platform/InterstitialAd.h"

#include <memory>
#include <string>

namespace vantor {

class HouseAdPanel;
class HouseAdProvider;

// An interstitial of the house adverts: a load builds its panel (hidden) and
// times the load; show opens it; the viewer's close ends it.
class HouseInterstitialAd : public InterstitialAd, public std::enable_shared_from_this<HouseInterstitialAd> {
public:
    HouseInterstitialAd(std::weak_ptr<HouseAdProvider> provider, std::string adUnitId);
    ~HouseInterstitialAd() override;

    void load(const AdRequest& request) override;
    bool isLoaded() const override;
    void show() override;
    void destroy() override;

    const std::string& adUnitId() const { return adUnitId_; }
    bool isShowing() const;
    // The panel while one is loading, loaded or showing.
    HouseAdPanel* panel() const;

private:
    enum class State { New, Loading, Loaded, Showing, Done };

    std::weak_ptr<HouseAdProvider> provider_;
    std::string adUnitId_;
    State state_ = State::New;
    Ptr<HouseAdPanel> panel_;
};

}  // namespace vantor
