#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "MainState.h"
#include "support/OwnFirebird.h"
#include "support/SeededDatabase.h"
#include "support/TempDir.h"
#include "SignInFixture.h"
#include "Text.h"

using namespace marvek;
using namespace marvek::test;

namespace {

const char* const kLinea = "|Base de datos|Se perdió la conexión con la base de datos; la sesión se cierra sin el servidor";

std::string Bitacora(const TempDir& dir) {
  return std::filesystem::exists(dir.File("Bitacora/Bitacora.txt")) ? dir.Read("Bitacora/Bitacora.txt") : "";
}

}  // namespace

// The main session closes once the state does, or when it disconnects; a
// server gone by then must not end the program, and the log tells why.
TEST(LostDatabase, TheMainSessionClosesWhetherOrNotItsServerIsStillThere) {
  struct Caso {
    const char* nombre;
    bool servidorDetenido;
    bool porDisconnect;
  };
  for (const Caso& c : {Caso{"server up, state ends", false, false}, Caso{"server gone, state ends", true, false},
                        Caso{"server gone, Disconnect", true, true}}) {
    SCOPED_TRACE(c.nombre);
    TempDir dir;
    PrepareProgramFolder(dir);
    OwnFirebird fb;
    SeededDatabase db(fb.Admin(), fb.DatabasePath("perdida.fdb"));
    RecordingHost host;
    {
      MainState state(host);
      state.gServer = db.Params().server;
      state.gPort = db.Params().port;
      state.gDataBase = db.Params().database;
      state.gLogin = db.Params().user;
      state.gPassword = db.Params().password;
      ASSERT_TRUE(state.ConnectDB());
      state.TraeEmpresa();
      if (c.servidorDetenido) fb.Stop();
      if (c.porDisconnect) {
        state.Disconnect();
        EXPECT_FALSE(state.Connected());
      }
    }
    // The program went on to here; the log is written in the code page.
    const std::string log = Bitacora(dir);
    EXPECT_EQ(log.find(Utf8ToCp1252(kLinea)) != std::string::npos, c.servidorDetenido) << log;
    if (c.servidorDetenido) fb.Start();
  }
}
