// The connection rules the terminal windows share, against the emulator.
#include <gtest/gtest.h>

#include "EmulatedTerminal.h"
#include "TerminalConnection.h"

using namespace marvek::zkem;
using namespace marvek::zkem::testing;

TEST(ConnectionRules, KeyText) {
  const std::pair<const char*, int> keys[] = {{"", 0}, {"   ", 0}, {"0", 0}, {"abc", 0}, {" 42 ", 42}, {"4 2", 0}};
  for (const auto& [text, key] : keys) EXPECT_EQ(CommKeyOf(text), key) << "'" << text << "'";
}

// The firmware number keeps every digit before the point.
TEST(ConnectionRules, FirmwareLevelKeepsTheWholeNumber) {
  const std::pair<const char*, double> firmwares[] = {{"Ver 10.2 Mar 3 2021", 10.2}, {"Ver 6.60 Apr 28 2017", 6.6},
                                                      {"Ver 6.50 Jan 1 2012", 6.5}, {"Ver 6.4.1", 6.4},
                                                      {"12.0", 12},                 {"sin punto", 0},
                                                      {"Ver .5", 0},                {"", 0}};
  for (const auto& [text, number] : firmwares) EXPECT_DOUBLE_EQ(FirmwareLevel(text), number) << text;
}

TEST(ConnectionRules, OutcomeAndFailureTexts) {
  EXPECT_EQ(OutcomeText(WriteOutcome::Done), "Actualizada");
  EXPECT_EQ(OutcomeText(WriteOutcome::Cancelled), "Proceso inconluso");
  EXPECT_EQ(OutcomeText(WriteOutcome::Protected), "Terminal protegida por password");
  EXPECT_EQ(OutcomeText(WriteOutcome::Failed), "Error, consulte bitácora");
  EXPECT_EQ(OutcomeText(WriteOutcome::NoAccessControl), "Esta terminal no soporta Zonas Horarias");
  EXPECT_EQ(OutcomeText(WriteOutcome::NoAccessControl, NoAccessWording::AccessControl),
            "Esta terminal no soporta Control de Marvek");
  EXPECT_EQ(OutcomeText(WriteOutcome::DoneWithErrors), "Actualizada (hubo errores, consulte la bitácora)");
  EXPECT_EQ(ReaderFailureText(-6), "Terminal protegida por password de seguridad");
  EXPECT_EQ(ReaderFailureText(-2), "No se pudo establecer la conexión con la terminal Código de Error: -2");
  EXPECT_EQ(WriterFailureText(-2, "10.0.0.5"),
            "No se pudo establecer la conexión con la terminal 10.0.0.5 Código de Error: -2");
  const std::string line = FailureLogLine("Propagar Zonas Horarias", -6, 3, "10.0.0.5");
  EXPECT_NE(line.find("|Propagar Zonas Horarias|Terminal protegida por password de seguridad|3|10.0.0.5"),
            std::string::npos);
}

TEST(ConnectionRules, RefusedKeyOpensNothing) {
  auto state = LoopbackState(false);
  state.commKey = 55;
  EmulatedTerminal t(state);
  TerminalConnection connection;
  EXPECT_FALSE(connection.Open(t.terminal->Address(), t.terminal->Port(), 0));
  EXPECT_TRUE(connection.KeyRefused());
  EXPECT_FALSE(connection.Open(t.terminal->Address(), t.terminal->Port(), 54));
  EXPECT_EQ(connection.ErrorCode(), kErrKeyRefused);
  EXPECT_TRUE(connection.Open(t.terminal->Address(), t.terminal->Port(), 55));
  TerminalConnection usb;
  EXPECT_FALSE(usb.OpenUsb(55));
  EXPECT_EQ(usb.ErrorCode(), kErrUnsupported);
  EXPECT_EQ(ReaderFailureText(usb.ErrorCode()), "No se pudo establecer la conexión con la terminal Código de Error: -100");
}

TEST(ConnectionRules, IdentifiesLocksAndReleasesOnEveryWayOut) {
  for (bool colour : {false, true}) {
    auto state = LoopbackState(colour);
    state.productCode = "  ";
    if (colour) state.firmware = "Ver 10.2 Mar 3 2021";  // a newer firmware is not read as 0.2
    EmulatedTerminal t(state);
    {
      TerminalConnection connection;
      ASSERT_TRUE(connection.Open(t.terminal->Address(), t.terminal->Port(), 0));
      const TerminalIdentity id = connection.Identify();
      EXPECT_EQ(id.modelo, "SinModelo");
      EXPECT_EQ(id.serial, state.serial);
      EXPECT_EQ(id.zkAlgoritmo, 10);
      EXPECT_EQ(id.cardFun, 2);
      EXPECT_EQ(id.isIFace, colour);
      EXPECT_DOUBLE_EQ(id.firmwareVersion, colour ? 10.2 : 6.6);
      EXPECT_EQ(id.isTFTMachine, colour);
      EXPECT_TRUE(connection.HasAccessControl());
      ASSERT_TRUE(connection.Lock());
      EXPECT_FALSE(t.terminal->Snapshot().deviceEnabled);
      // Leaving the scope without End still releases the terminal.
    }
    for (int i = 0; i < 1500 && !t.terminal->Snapshot().deviceEnabled; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(t.terminal->Snapshot().deviceEnabled);
    EXPECT_EQ(t.terminal->Snapshot().refreshCount, 0);
    TerminalConnection writer;
    ASSERT_TRUE(writer.Open(t.terminal->Address(), t.terminal->Port(), 0));
    writer.Lock();
    writer.End(true);
    writer.End(true);
    EXPECT_EQ(t.terminal->Snapshot().refreshCount, 1);
    EXPECT_FALSE(writer.IsOpen());
  }
}

TEST(ConnectionRules, NoAccessControlIsSeen) {
  auto state = LoopbackState(false);
  state.acFun = 0;
  EmulatedTerminal t(state);
  TerminalConnection connection;
  ASSERT_TRUE(connection.Open(t.terminal->Address(), t.terminal->Port(), 0));
  EXPECT_FALSE(connection.HasAccessControl());
}
