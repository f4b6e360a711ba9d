#pragma once

#include "cards/CardValue.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "net/NetConnection.h"
#include "profile/PlayerName.h"
#include "rules/CardNumbers.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace vantor {

// What the two-device match needs of a player object: its number and public
// profile, its card slots as laid out on this machine, and the remote calls
// made on it. The networked Player is one; tests use their own, so the
// match can be played out without a second machine.
//
// Card numbers (rules/CardNumbers.h): 1-5 Hand, 6-10 HandClosed, 11-15
// HandOpen.
class MatchSeat {
public:
    using Row = std::array<Ptr<GameObject>, 5>;

    MatchSeat() = default;
    MatchSeat(const MatchSeat&) = delete;
    MatchSeat& operator=(const MatchSeat&) = delete;
    virtual ~MatchSeat() = default;

    // A handle on a player object that reads null once the object is gone
    // (a peer may have the host destroy it at any time).
    class Ref {
    public:
        Ref() = default;
        explicit Ref(MatchSeat* seat) : seat_(seat), alive_(seat ? seat->alive_ : nullptr) {}
        MatchSeat* get() const { return alive_.expired() ? nullptr : seat_; }
        // Set once, and gone since.
        bool lost() const { return seat_ && alive_.expired(); }

    private:
        MatchSeat* seat_ = nullptr;
        std::weak_ptr<const int> alive_;
    };

    Row Hand;
    Row HandOpen;
    Row HandClosed;

    // The card object of card number n, or null (n outside 1-15).
    GameObject* getPlayerSelectedCardObject(int cardNumber) const {
        if (!rules::isCardNumber(cardNumber)) return nullptr;
        const Row& row = rules::isHandCard(cardNumber) ? Hand : rules::isClosedCard(cardNumber) ? HandClosed : HandOpen;
        return row[static_cast<std::size_t>(rules::placeInRow(cardNumber))].get();
    }

    virtual std::int32_t PlayerID() const = 0;
    virtual std::string playerName() const = 0;
    // The name the match shows for this player (see PlayerName::atSeat).
    std::string shownName() const { return PlayerName::atSeat(playerName(), PlayerID()); }
    virtual std::int32_t playerImage() const = 0;
    // The coins the player's machine said it has, or -1 when not known.
    virtual std::int32_t coins() const { return -1; }
    // Host side: the connection of the device that owns this player.
    virtual NetConnectionRef netCon() const = 0;

    // Remote calls on this player (senders; each keeps its own guards).
    virtual void CallRpcThrowCard(CardValue cardValue) = 0;
    virtual void CallRpcViewCard(std::int32_t i) = 0;
    virtual void CallCmdThrowCard(CardValue cardValue) = 0;
    virtual void CallCmdAnimateMovePlayer(std::int32_t i, std::int32_t pid) = 0;
    virtual void CallCmdViewCard(std::int32_t i) = 0;
    virtual void CallCmdSetTurn(std::int32_t i) = 0;
    virtual void CallCmdsetTrump(std::int32_t suite) = 0;
    virtual void CallCmdSendVibrate() = 0;
    virtual void CallCmdLeave() = 0;
    virtual void CallTargettrumpSelection(const NetConnectionRef& connection) = 0;
    virtual void CallTargetSetPosition(const NetConnectionRef& connection) = 0;
    virtual void CallTargetSetName(const NetConnectionRef& connection) = 0;
    virtual void CallTargetUpdateProfile(const NetConnectionRef& connection, std::int32_t coins, bool win) = 0;
    virtual void CallTargetSendVibrate(const NetConnectionRef& connection) = 0;

private:
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
};

}  // namespace vantor
