#include "multiplayer/NetDiscovery.h"

#include "engine/Log.h"
#include "multiplayer/NetManager.h"

namespace vantor {

void NetDiscovery::StartBrodasting() {
    Initialize();
    StartAsServer();
    Log::info("broadcast from: Server");
}

void NetDiscovery::ListenBrodcasting() {
    Initialize();
    StartAsClient();
    Log::info("broadcast from: client");
}

void NetDiscovery::OnReceivedBroadcast(const std::string& fromAddress, const std::string& data) {
    if (!isBrodcastRecieved) return;
    Log::info("Received broadcast from: " + fromAddress + " with the data: " + printable(data));
    isBrodcastRecieved = false;
    // The sender's address, on this device's own session port: the
    // announcement's port is only shown.
    if (manager) manager->connectTo(fromAddress);
}

}  // namespace vantor
