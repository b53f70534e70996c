// Function keys over the protocol: what is written reads back field for
// field (a name with commas included), a key never set reads as unset,
// key numbers out of range and black-and-white terminals are refused, and a
// refused write leaves the key as it was.
#include <gtest/gtest.h>

#include "EmulatedTerminal.h"
#include "ShortKeys.h"

using namespace marvek::zkem;
using namespace marvek::zkem::testing;

namespace {

struct Read {
  bool ok = false;
  // These start at -1 so that a call which succeeds without filling them cannot pass for the 0
  // expected of an unset key.
  int fun = -1, code = -1, change = -1;
  std::string name, times;
};

Read Get(EmulatedTerminal& t, int id) {
  Read r;
  r.ok = t.sdk.SSR_GetShortkey(id, r.fun, r.code, r.name, r.change, r.times);
  return r;
}

}  // namespace

TEST(ZkemShortKeys, WrittenKeysReadBackAndUnsetKeysReadEmpty) {
  EmulatedTerminal t(LoopbackState(true));
  ASSERT_TRUE(t.Connect());
  const Read unset = Get(t, 3);
  ASSERT_TRUE(unset.ok);
  EXPECT_EQ(unset.fun, 0);
  EXPECT_EQ(unset.name, "");

  const std::string times = "00:00;00:00;00:00;00:00;00:00;00:00;00:00;";
  const struct {
    int id;
    int code;
    std::string name;
  } cases[] = {{1, 0, "No Válida"}, {3, 2, "Comida (Inicio)"}, {8, 7, "Salida, turno 2"}, {6, 5, ""}};
  for (const auto& c : cases) ASSERT_TRUE(t.sdk.SSR_SetShortkey(c.id, 1, c.code, c.name, 0, times)) << c.id;
  // Reading starts only after every key is written, so a write that spilled into another key would
  // show up here.
  for (const auto& c : cases) {
    const Read r = Get(t, c.id);
    ASSERT_TRUE(r.ok) << c.id;
    EXPECT_EQ(r.fun, 1);
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.name, c.name);
    EXPECT_EQ(r.change, 0);
    EXPECT_EQ(r.times, times);
  }
  // Looks at the text held by the terminal itself, so an error that writing and reading shared,
  // and so cancelled out, would still be caught.
  EXPECT_EQ(t.terminal->Snapshot().options.at(ShortKeyOptionName(8)), EncodeShortKey({1, 7, "Salida, turno 2", 0, times}));
}

TEST(ZkemShortKeys, RefusedKeysAndTerminals) {
  EmulatedTerminal t(LoopbackState(true));
  ASSERT_TRUE(t.Connect());
  // The numbers just outside each end of the range, which runs from 1 to kMaxShortKeys.
  for (int id : {0, kMaxShortKeys + 1}) {
    EXPECT_FALSE(t.sdk.SSR_SetShortkey(id, 1, 0, "X", 0, "")) << id;
    EXPECT_EQ(t.LastError(), kErrData);
    EXPECT_FALSE(Get(t, id).ok);
  }
  ASSERT_TRUE(t.sdk.SSR_SetShortkey(2, 1, 1, "Entrada", 0, ""));
  // The refusal is switched on only after "Entrada" is stored, so there is an earlier value that
  // must survive the failed write.
  t.terminal->With([](auto& s) { s.faults.refusedOptions.insert(ShortKeyOptionName(2)); });
  EXPECT_FALSE(t.sdk.SSR_SetShortkey(2, 1, 1, "Otra", 0, ""));
  EXPECT_EQ(Get(t, 2).name, "Entrada");

  EmulatedTerminal bw(LoopbackState(false));
  ASSERT_TRUE(bw.Connect());
  EXPECT_FALSE(bw.sdk.SSR_SetShortkey(1, 1, 0, "Entrada", 0, ""));
  EXPECT_FALSE(Get(bw, 1).ok);
  EXPECT_FALSE(bw.terminal->Snapshot().options.contains(ShortKeyOptionName(1)));
}

TEST(ZkemShortKeys, SettingTextsOutsideTheFormatAreNotKeys) {
  // In turn: no text, too few fields, then a letter where the first and the third field must be
  // numbers.
  for (const char* text : {"", "1,2,3", "a,0,0,,x", "1,0,x,,name"}) EXPECT_FALSE(DecodeShortKey(text)) << text;
  // The fourth field may be empty. The name comes last, which is how a name like "Salida, turno 2"
  // can keep its comma.
  const auto key = DecodeShortKey("1,4,0,,Comida (Fin)");
  ASSERT_TRUE(key);
  EXPECT_EQ(key->stateCode, 4);
  EXPECT_EQ(key->stateName, "Comida (Fin)");
}
