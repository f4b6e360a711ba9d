/*
 * Anchors the virtual destructor that lets sources be deleted through the base.
 */
#include "engine/RandomSource.h"

namespace vantor {

RandomSource::~RandomSource() = default;

}  // namespace vantor
