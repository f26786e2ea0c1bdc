#pragma once
// The upper layer, over the lower one.
#include "low/Low.h"
