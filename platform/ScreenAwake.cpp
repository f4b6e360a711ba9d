/*
 * Holds one process-wide flag behind static calls; the reset registered with StaticRegistry turns
 * it off again.
 */
#include "platform/ScreenAwake.h"

#include "engine/StaticRegistry.h"

namespace vantor {

namespace {
bool g_keepOn = false;

const bool g_resetRegistered = StaticRegistry::add([] { g_keepOn = false; });
}  // namespace

bool ScreenAwake::keepOn() { return g_keepOn; }

void ScreenAwake::setKeepOn(bool on) { g_keepOn = on; }

}  // namespace vantor
