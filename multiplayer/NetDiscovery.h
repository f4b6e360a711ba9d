#pragma once

#include "net/NetworkDiscovery.h"

namespace vantor {

class NetManager;

// The lobby's discovery: the host announces itself, the joining device
// connects to the first announcement it hears.
class NetDiscovery : public NetworkDiscovery {
public:
    // While true the next announcement heard is acted on.
    bool isBrodcastRecieved = true;
    NetManager* manager = nullptr;

    void StartBrodasting();
    void ListenBrodcasting();

protected:
    void OnReceivedBroadcast(const std::string& fromAddress, const std::string& data) override;
};

}  // namespace vantor
