// The day the tests take for "today", never the real date: MARVEK_TEST_DAY
// ("yyyy-mm-dd", or "yyyy-mm-dd hh:mm" for a moment of that day) when it is
// set, so that the whole suite can be run on a chosen day, else a fixed
// Wednesday. The tests' main starts the project's clock at the test moment
// before every test; fixtures that need another moment set their own.
#pragma once

#include "DateTime.h"

namespace marvek::test {

DateTime TestToday();
// Where every test's clock starts: the moment MARVEK_TEST_DAY names, else 10:00 of the test day.
DateTime TestMoment();
// Starts the project's clock at the test moment, running on from there.
void StartClockAtTestMoment();

}  // namespace marvek::test
