#pragma once
#include "Low.h"
int High();
