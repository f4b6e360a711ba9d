#pragma once

// The card identity is shared with the pure rules, which sit below the card
// model and may not depend on it; card-model code includes it from here.
#include "rules/CardValue.h"
