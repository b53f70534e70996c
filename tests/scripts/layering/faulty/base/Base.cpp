#include "Base.h"
int Base() { return 1; }
