#pragma once
inline int Fixture() { return 0; }
