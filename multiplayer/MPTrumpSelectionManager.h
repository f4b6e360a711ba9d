#pragma once

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "net/NetworkBehaviour.h"

#include <array>
#include <cstdint>

namespace vantor {

class Image;
class MultiPlayerGameController;
class Text;

// The trump panel of the two-device match, on the object "GameController":
// the trump caller's suit choice, and the caller's name and the trump shown
// on both machines.
class MPTrumpSelectionManager : public NetworkBehaviour {
public:
    static constexpr std::uint32_t kCmdCmdsetTrump = 0x3CCEF3F0;
    static constexpr std::uint32_t kRpcRpcshowTrumpSelectorName = 0x5A469399;
    static constexpr std::uint32_t kRpcRpcshowTrumpSuite = 0xBE8E9149;
    static constexpr std::uint32_t kRpcRpcsetTrump = 0x39BEE1C6;
    static void registerNetworkClass();
    std::string_view netClassName() const override { return "MPTrumpSelectionManager"; }

    Ptr<Text> trumpSelectorNameText;
    Ptr<Text> selectTrumpMessageText;
    // [0]: the automatic choice; [1]-[4]: suits 1 to 4.
    std::array<Ptr<GameObject>, 5> suiteCards;
    Ptr<Image> trumpsuit;
    Ptr<GameObject> TrumpSelectionPanel;

    void Reset();
    void changeSuiteSymbols(bool state);
    void trumpSelection();
    // A suit symbol (1-4) or the automatic choice (0) on this machine.
    void onClick(int suite);

    void CallRpcshowTrumpSelectorName();
    void CallRpcshowTrumpSuite(std::int32_t TrumpSuite);
    void CallRpcsetTrump(std::int32_t suite);
    void RpcshowTrumpSelectorName();
    void RpcshowTrumpSuite(std::int32_t TrumpSuite);
    void RpcsetTrump(std::int32_t suite);
    // Registered and refereed like the player's command of the same name.
    void CmdsetTrump(std::int32_t suite);

protected:
    void awake() override;

private:
    MultiPlayerGameController* controller() const;
};

}  // namespace vantor
