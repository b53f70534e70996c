#include "High.h"
int High() { return Low(); }
