#include "AppFixture.h"
#include "Base.h"
#include "High.h"
int main() { return Fixture() + Base() + High(); }
