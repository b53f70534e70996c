#pragma once
#include "High.h"
inline int LowTwice() { return 2 * High(); }
