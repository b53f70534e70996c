#include "Low.h"
#include "LowInline.h"
int Low() { return Base(); }
