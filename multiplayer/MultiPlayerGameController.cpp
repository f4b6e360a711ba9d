#include "multiplayer/MultiPlayerGameController.h"

#include "engine/StaticRegistry.h"

namespace vantor {

std::int32_t MultiPlayerGameController::TrumpCaller = -1;
bool MultiPlayerGameController::isFistGamePlay = true;
std::int32_t MultiPlayerGameController::betCoins = 500;

namespace {
const bool g_resetRegistered = StaticRegistry::add([] {
    MultiPlayerGameController::TrumpCaller = -1;
    MultiPlayerGameController::isFistGamePlay = true;
    MultiPlayerGameController::setBetCoins(500);
});
}  // namespace

}  // namespace vantor
