#pragma once
#include "Base.h"
int Low();
