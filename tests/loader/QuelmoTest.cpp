#include <gtest/gtest.h>
#include <soci/soci.h>

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "BaseCalculo.h"
#include "CalculaAsistencia.h"
#include "DeteccionAnterior.h"
#include "IniFile.h"
#include "Installation.h"
#include "Quelmo.h"
#include "QuelmoProceso.h"
#include "RegistroArchivo.h"
#include "TextCipher.h"
#include "support/OwnFirebird.h"
#include "support/RefusedPunches.h"
#include "support/BordesDelCalendario.h"
#include "support/RelojFijo.h"
#include "support/SeededDatabase.h"
#include "support/TestServer.h"
#include "Clock.h"
#include "Text.h"

extern char** environ;

using namespace marvek;
using namespace marvek::test;

namespace {

constexpr int kEmp = 30;

class Cargador : public BaseCalculo, public ::testing::Test {
protected:
  void SetUp() override {
    Empleado e;
    e.Clave = kEmp;
    e.Plan = CreaPlan(CreaHorario(Turno{}), T("2024-03-04"), 10);
    CreaEmpleado(e);
    Empleado sinPlan;
    sinPlan.Clave = 31;
    CreaEmpleado(sinPlan);
    Sql() << "insert into Terminales (Estacion, Serial, Modelo, IP) values (5, 'SN-W', 'X', '10.0.0.5')";
    Sql().commit();
    const ConnectionParams& p = Db().Params();
    const std::string comun = "[Firebird]\nServer=" + p.server + "\nDataBase=" + p.database +
                              "\nPort=" + std::to_string(p.port) + "\nPassword=" +
                              CifraTexto(p.password, CurrentInstallation().passwordPassphrase) + "\n";
    Carpeta().Write("velquora.ini", comun + "Login=" + p.user + "\n");
    Carpeta().Write("Marvek.ini", comun + "UserName=" + p.user + "\n");
  }
  std::string Archivo(const std::string& contenido, const std::string& nombre = "QZ_1.dat") {
    Carpeta().Write(nombre, contenido);
    return Carpeta().File(nombre);
  }
  static bool Existe(const std::string& ruta) { return std::filesystem::exists(ruta); }
  // The loader of the program folder started on a file in mode W; 0 when it could not start.
  static pid_t LanzaCargador(const std::string& programa, const std::string& ruta) {
    std::vector<std::string> args = {programa, "W", ruta};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    return posix_spawn(&pid, programa.c_str(), nullptr, nullptr, argv.data(), environ) == 0 ? pid : 0;
  }
};

const char* const kDosRegistros =
    "30\t2024-03-04 09:02:00\t0\t0\t1\t0\t0\t0\n"
    "30\t2024-03-04 18:10:00\t0\t1\t1\t0\t0\t0\n";

TEST_F(Cargador, ModeWRegistersEveryNewPunchAndDeletesTheFile) {
  const std::string ruta = Archivo(std::string("SN-W\n10.0.0.9\n") + kDosRegistros);
  EXPECT_EQ(EjecutaQuelmo({"W", ruta}), 0);
  EXPECT_FALSE(Existe(ruta));
  const auto checadas = Checadas(kEmp);
  ASSERT_EQ(checadas.size(), 2u);
  EXPECT_EQ(checadas[0].Modelo, "Web");
  EXPECT_EQ(checadas[0].Serial, "SN-W");
  EXPECT_EQ(checadas[0].IP, "10.0.0.9");
  EXPECT_EQ(checadas[0].Estacion, 5);
  EXPECT_EQ(Dia(kEmp, T("2024-03-04")).MinutosTrabajados, 550);
}

TEST_F(Cargador, FourLineModesCarryTheProgramDayAndProcessAndTheirModel) {
  struct Caso {
    const char* modo;
    const char* modelo;
    const char* serial;
    int estacion;
  } casos[] = {{"D", "Suprema", "SN-W", 5}, {"A", "Web", "SN-W", 5}, {"M", "Manual", "SIN-REGISTRO", 0}};
  int dia = 4;
  for (const auto& c : casos) {
    const std::string fecha = "2024-03-0" + std::to_string(dia++);
    const std::string ruta =
        Archivo(std::string(c.serial) + "\n10.0.0.9\n12\n34\n30\t" + fecha + " 09:00:00\t0\t0\n", "f.dat");
    EXPECT_EQ(EjecutaQuelmo({c.modo, ruta}), 0) << c.modo;
    EXPECT_FALSE(Existe(ruta)) << c.modo;
    EXPECT_EQ(Cuenta("from Checadas where Fecha = '" + fecha + " 09:00' and Modelo = '" + c.modelo +
                     "' and ID_ProgramaDia = 12 and ID_Proceso = 34 and Estacion = " + std::to_string(c.estacion)),
              1)
        << c.modo;
  }
}

TEST_F(Cargador, AnUnregisteredSerialOrAnEmptyHeaderKeepsTheFileAndFails) {
  std::string ruta = Archivo(std::string("SN-OTRO\n10.0.0.9\n1\n2\n") + kDosRegistros);
  EXPECT_EQ(EjecutaQuelmo({"A", ruta}), 1);
  EXPECT_TRUE(Existe(ruta));
  EXPECT_NE(Bitacora().find("|El número de serie no esta registrado"), std::string::npos);
  ruta = Archivo(std::string("SN-W\n  \n") + kDosRegistros);
  EXPECT_EQ(EjecutaQuelmo({"S", ruta}), 1);
  EXPECT_TRUE(Existe(ruta));
  EXPECT_NE(Bitacora().find("|Archivo inválido: " + ruta), std::string::npos);
  EXPECT_EQ(Cuenta("from Checadas"), 0);
}

TEST_F(Cargador, RecordsNotRegisteredAsNewKeepTheFileAndASecondRunRegistersEachPunchOnce) {
  const std::string ruta = Archivo(std::string("SN-W\n10.0.0.9\n") + kDosRegistros +
                                   "4242\t2024-03-04 09:00:00\t0\t0\n"
                                   "31\t2024-03-04 09:00:00\t0\t0\n");
  EXPECT_EQ(EjecutaQuelmo({"W", ruta}), 0);
  EXPECT_TRUE(Existe(ruta));
  const std::string log = Bitacora();
  EXPECT_NE(log.find("|El empleado 4242 no ha sido dado de alta"), std::string::npos);
  EXPECT_NE(log.find("|El empleado 31 no tiene un Plan de Asistencia"), std::string::npos);
  EXPECT_EQ(Checadas(kEmp).size(), 2u);
  EXPECT_EQ(EjecutaQuelmo({"W", ruta}), 0);
  EXPECT_EQ(Checadas(kEmp).size(), 2u);
  EXPECT_EQ(Dia(kEmp, T("2024-03-04")).Status, "SNNS");
}

// A kept copy of a batch keeps its body byte for byte: its lines may end in LF, CR LF or CR alone, and it may
// start with a byte-order mark; the loader reads each as the push server read the batch.
TEST_F(Cargador, EveryLineEndAndAByteOrderMarkReadAlike) {
  struct Caso {
    const char* nombre;
    const char* inicio;
    const char* fin;
  } casos[] = {{"LF", "", "\n"},
               {"CR LF", "", "\r\n"},
               {"CR", "", "\r"},
               {"BOM y CR LF", "\xEF\xBB\xBF", "\r\n"},
               {"BOM y CR", "\xEF\xBB\xBF", "\r"}};
  int dia = 4;
  for (const Caso& c : casos) {
    const std::string fecha = "2024-03-0" + std::to_string(dia++);
    const std::string fin = c.fin;
    const std::string ruta = Archivo(c.inicio + ("SN-W" + fin + "10.0.0.9" + fin + "30\t" + fecha +
                                                 " 09:00:00\t0\t0" + fin + "30\t" + fecha + " 18:00:00\t0\t1" + fin));
    EXPECT_EQ(EjecutaQuelmo({"W", ruta}), 0) << c.nombre << "\n" << Bitacora();
    EXPECT_FALSE(Existe(ruta)) << c.nombre;
    EXPECT_EQ(Cuenta("from Checadas where ID = 30 and Serial = 'SN-W' and IP = '10.0.0.9' and Fecha in ('" + fecha +
                     " 09:00', '" + fecha + " 18:00')"),
              2)
        << c.nombre;
  }
}

// The employee key is read as the push server reads it: plain digits, or the line is refused.
TEST_F(Cargador, AKeyThatIsNoPlainNumberRefusesItsLine) {
  Empleado tres;
  tres.Clave = 3;
  tres.Plan = CreaPlan(CreaHorario(Turno{}), T("2024-03-04"), 10);
  CreaEmpleado(tres);
  const char* const claves[] = {" 3", "3 ", "-3", "+3"};
  std::string registros;
  for (const char* clave : claves) registros += std::string(clave) + "\t2024-03-04 09:00:00\t0\t0\n";
  const std::string ruta = Archivo("SN-W\n10.0.0.9\n" + registros);
  EXPECT_EQ(EjecutaQuelmo({"W", ruta}), 1);
  EXPECT_TRUE(Existe(ruta));
  EXPECT_EQ(Cuenta("from Checadas"), 0);
  const std::string log = Bitacora();
  int linea = 3;
  for (const char* clave : claves)
    EXPECT_NE(log.find("|Línea " + std::to_string(linea++) + " rechazada: clave de empleado inválida \"" + clave +
                       "\"\r\n"),
              std::string::npos)
        << "[" << clave << "]\n" << log;
  EXPECT_EQ(log.find("El empleado -3"), std::string::npos) << log;
  EXPECT_NE(log.find("líneas rechazadas: 4"), std::string::npos) << log;
}

TEST_F(Cargador, AStoredPunchGetsItsTemperatureAgainAndCountsAsLoaded) {
  Registra(kEmp, "2024-03-04 09:02:00");
  const std::string ruta = Archivo("SN-W\n10.0.0.9\n30\t2024-03-04 09:02:00\t0\t0\t1\t0\t0\t0\t36.5\n");
  EXPECT_EQ(EjecutaQuelmo({"W", ruta}), 0);
  EXPECT_FALSE(Existe(ruta));
  const auto checadas = Checadas(kEmp);
  ASSERT_EQ(checadas.size(), 1u);
  EXPECT_EQ(checadas[0].Temperatura, "36.5");
}

TEST_F(Cargador, ArgumentsPathAndSettingsFailures) {
  EXPECT_EQ(EjecutaQuelmo({"W"}), 2);
  EXPECT_EQ(Bitacora(), "");
  EXPECT_EQ(EjecutaQuelmo({"w", "x"}), 2);
  EXPECT_NE(Bitacora().find("|Parámetros incorrectos"), std::string::npos);
  EXPECT_EQ(EjecutaQuelmo({"W", Carpeta().File("falta.dat")}), 1);
  EXPECT_NE(Bitacora().find("|El Archivo " + Carpeta().File("falta.dat") + " no existe"), std::string::npos);
  // A quoted path is used without its quotes.
  const std::string ruta = Archivo(std::string("SN-W\n10.0.0.9\n") + kDosRegistros);
  std::filesystem::remove(Carpeta().File("velquora.ini"));
  EXPECT_EQ(EjecutaQuelmo({"W", "\"" + ruta + "\""}), 1);
  EXPECT_NE(Bitacora().find("Error: El archivo de configuración " + Carpeta().File("velquora.ini") +
                            " no se encuentra"),
            std::string::npos);
  Carpeta().Write("velquora.ini", "[Firebird]\nServer=127.0.0.1\nDataBase=x.fdb\nLogin=\nPassword=p\n");
  EXPECT_EQ(EjecutaQuelmo({"W", ruta}), 1);
  EXPECT_NE(Bitacora().find("Error en los parametros de conexión con la DB"), std::string::npos);
  EXPECT_TRUE(Existe(ruta));
}

// The built program, run from the test's folder as from an installation.
class Consola : public Cargador {
protected:
  SalidaPrograma Corre(const std::vector<std::string>& argumentos, bool sinPrivilegiosDeLectura = false) {
    return CorreQuelmo(Carpeta(), argumentos, sinPrivilegiosDeLectura);
  }
  static bool Dice(const std::string& texto, const std::string& parte) {
    return texto.find(parte) != std::string::npos;
  }
};

TEST_F(Consola, MalformedLinesAreSkippedAndLoggedTheRestIsLoadedAndTheFileStays) {
  // Records from line 3; the blank lines at the end are not records.
  const std::string ruta = Archivo("SN-W\n10.0.0.9\n"
                                   "30\t2024-03-04 09:02:00\t0\t0\n"
                                   "\n"
                                   "30\t2024-03-04 12:00:00\t0\n"
                                   "30\t2021-02-30 08:00:00\t0\t0\n"
                                   "30\t2027-13-45 25:61:61\t0\t0\n"
                                   "4x5\t2024-03-04 12:30:00\t0\t0\n"
                                   "30\t2024-03-04 18:10:00\t0\t1\n"
                                   "\n\n");
  for (int corrida = 1; corrida <= 2; ++corrida) {
    const SalidaPrograma s = Corre({"W", ruta});
    EXPECT_EQ(s.Codigo, 1) << corrida;
    EXPECT_TRUE(Existe(ruta)) << corrida;
    EXPECT_TRUE(Dice(s.Errores, "líneas rechazadas: 5; se conserva el archivo " + ruta)) << s.Errores;
    EXPECT_EQ(Checadas(kEmp).size(), 2u) << corrida;
  }
  const std::string log = Bitacora();
  for (const char* linea : {"|Línea 4 rechazada: línea vacía", "|Línea 5 rechazada: tiene menos de cuatro campos",
                            "|Línea 6 rechazada: fecha y hora inválida \"2021-02-30 08:00:00\"",
                            "|Línea 7 rechazada: fecha y hora inválida \"2027-13-45 25:61:61\"",
                            "|Línea 8 rechazada: clave de empleado inválida \"4x5\"",
                            "|Registros que fallaron: 0; líneas rechazadas: 5; se conserva el archivo "})
    EXPECT_TRUE(Dice(log, linea)) << linea;
  EXPECT_FALSE(Dice(log, "Línea 10")) << log;
  EXPECT_FALSE(Dice(log, "El empleado 0 ")) << log;
  EXPECT_FALSE(Dice(log, "Error, al abrir el archivo de datos"));
  EXPECT_EQ(Dia(kEmp, T("2024-03-04")).MinutosTrabajados, 550);
}

TEST_F(Consola, APunchOnADateWithoutScheduleIsStoredAndOneThatCannotBeIsAFailure) {
  // The plan ends on 13 March.
  std::string ruta = Archivo("SN-W\n10.0.0.9\n30\t2024-03-20 09:00:00\t0\t0\n");
  SalidaPrograma s = Corre({"W", ruta});
  EXPECT_EQ(s.Codigo, 0) << s.Errores;
  EXPECT_FALSE(Existe(ruta));
  auto checadas = Checadas(kEmp);
  ASSERT_EQ(checadas.size(), 1u);
  EXPECT_EQ(checadas[0].Fecha, T("2024-03-20 09:00"));
  EXPECT_EQ(checadas[0].TipoChecada, tipo_checada::kNoValida);
  EXPECT_EQ(checadas[0].Serial, "SN-W");
  EXPECT_EQ(Cuenta("from Asistencia where ClaveEmpleado = 30 and Fecha >= '2024-03-20'"), 0);
  EXPECT_TRUE(Dice(Bitacora(), "|Lectura de Registros Manual|Sin Plan de Asistencia| Empleado: 30 Fecha: "
                               "20/03/2024 09:00:00"));

  // Without the calendar's dates the engine cannot store the punch: the record failed.
  QuitaFechas(T("2024-05-01"), T("2024-05-03"));
  ruta = Archivo("SN-W\n10.0.0.9\n30\t2024-05-02 09:00:00\t0\t0\n");
  s = Corre({"W", ruta});
  EXPECT_EQ(s.Codigo, 1);
  EXPECT_TRUE(Existe(ruta));
  EXPECT_TRUE(Dice(s.Errores, "Línea 3: la checada del empleado 30 del 2024-05-02 09:00:00 no se registró"))
      << s.Errores;
  EXPECT_TRUE(Dice(s.Errores, "Registros que fallaron: 1; líneas rechazadas: 0"));
  EXPECT_EQ(Checadas(kEmp).size(), 1u);
}

// A punch of the calendar's span is stored, the calendar carried on backwards or forwards as far as it needs;
// one outside it is refused with its line, and the file is kept.
TEST_F(Cargador, StoresThePunchesOfTheCalendarsSpanAndRefusesTheLinesOfTheOthers) {
  const DateTime primerGuardado = PrimerDiaGuardado();
  QuitaFechas(T("2000-01-01"), primerGuardado.AddDays(-1));
  QuitaFechas(T("2025-01-01"), T("9999-12-31"));
  for (const DateTime& ahora : RelojesDeLosBordes()) {
    const RelojFijo reloj(ahora);
    const std::string en = " on " + ahora.ToIso();
    Sql() << "delete from Checadas";
    Sql().commit();
    const std::vector<BordeDelCalendario> bordes = BordesDelCalendario(primerGuardado);
    std::string contenido = "SN-W\n10.0.0.9\n";
    std::vector<DateTime> esperadas;
    for (const BordeDelCalendario& b : bordes) {
      contenido += "30\t" + b.dia.Format("yyyy-MM-dd") + " 09:00:00\t0\t0\n";
      if (b.guarda) esperadas.push_back(b.dia.AddMinutes(9 * 60));
    }
    std::sort(esperadas.begin(), esperadas.end());
    const std::string ruta = Archivo(contenido);
    const std::size_t anotado = Bitacora().size();  // the log of the earlier clock's run
    ResultadoCarga r;
    {
      CalculaAsistencia motor(Sql(), std::make_unique<DeteccionAnterior>());
      motor.GuardaChecadasSinHorario(true);
      r = LoadAttendanceFile(Sql(), motor, ruta, *BuscaModo("W"));
    }
    EXPECT_EQ(r.Fin, Carga::ConFallos) << en;
    EXPECT_EQ(r.Rechazadas, static_cast<int>(bordes.size() - esperadas.size())) << en;
    EXPECT_EQ(r.Fallidos, 0) << en;
    EXPECT_TRUE(Existe(ruta)) << en;
    std::vector<DateTime> guardadas;
    for (const ChecadaLeida& c : Checadas(kEmp)) guardadas.push_back(c.Fecha);
    EXPECT_EQ(guardadas, esperadas) << en;
    int hueco = -1;
    Sql() << "select datediff(day from min(Fecha) to max(Fecha)) + 1 - count(*) from Fechas", soci::into(hueco);
    EXPECT_EQ(hueco, 0) << en;
    EXPECT_EQ(Cuenta("from Fechas where Fecha < '2009-12-31' or Fecha > '2100-01-01'"), 0) << en;
    const std::string log = Bitacora().substr(anotado);
    for (std::size_t i = 0; i < bordes.size(); ++i) {
      const std::string linea = "|Línea " + std::to_string(i + 3) + " rechazada: fecha de checada fuera del calendario \"" +
                                bordes[i].dia.Format("yyyy-MM-dd") + " 09:00:00\"";
      EXPECT_EQ(log.find(linea) != std::string::npos, !bordes[i].guarda) << bordes[i].que << en << "\n" << log;
    }
    std::filesystem::remove(ruta);
  }
}

TEST_F(Consola, ARerunAfterAnInterruptedRunLoadsTheRestAndDeletesTheFile) {
  // The interrupted run got as far as the first punch.
  Registra(kEmp, "2024-03-04 09:02:00");
  const std::string ruta = Archivo(std::string("SN-W\n10.0.0.9\n") + kDosRegistros);
  const SalidaPrograma s = Corre({"W", ruta});
  EXPECT_EQ(s.Codigo, 0) << s.Errores;
  EXPECT_EQ(s.Errores, "");
  EXPECT_FALSE(Existe(ruta));
  EXPECT_EQ(Checadas(kEmp).size(), 2u);
  EXPECT_EQ(Dia(kEmp, T("2024-03-04")).MinutosTrabajados, 550);
}

TEST_F(Consola, WhenEveryRegistrationFailsTheFileStaysAndTheFailuresAreCounted) {
  Sql() << "create exception sin_checadas 'no se aceptan checadas'";
  Sql() << "create trigger no_checadas for Checadas before insert as begin exception sin_checadas; end";
  Sql().commit();
  const std::string ruta = Archivo(std::string("SN-W\n10.0.0.9\n") + kDosRegistros);
  const SalidaPrograma s = Corre({"W", ruta});
  EXPECT_EQ(s.Codigo, 1);
  EXPECT_TRUE(Existe(ruta));
  EXPECT_TRUE(Dice(s.Errores, "Registros que fallaron: 2; líneas rechazadas: 0; se conserva el archivo " + ruta))
      << s.Errores;
  EXPECT_TRUE(Dice(Bitacora(), "|Registros que fallaron: 2; líneas rechazadas: 0"));
  EXPECT_EQ(Cuenta("from Checadas"), 0);
  EXPECT_EQ(Cuenta("from Asistencia"), 0);
}

TEST_F(Consola, UsageAndErrorsGoToStandardErrorAndTheLog) {
  const std::string sinRegistro = Archivo("SN-OTRO\n10.0.0.9\n" + std::string(kDosRegistros), "otro.dat");
  const std::string falta = Carpeta().File("falta.dat");
  struct Caso {
    std::vector<std::string> argumentos;
    int codigo;
    std::string errores, bitacora;
  } casos[] = {
      {{}, 2, "uso: quelmo MODO ARCHIVO", ""},
      {{"W"}, 2, "uso: quelmo MODO ARCHIVO", ""},
      {{"w", falta}, 2, "quelmo: Parámetros incorrectos\nuso: quelmo MODO ARCHIVO", "|Parámetros incorrectos"},
      {{"W", falta}, 1, "quelmo: El Archivo " + falta + " no existe", "|El Archivo " + falta + " no existe"},
      {{"A", sinRegistro}, 1, "quelmo: El número de serie no esta registrado",
       "|El número de serie no esta registrado"},
  };
  for (const Caso& c : casos) {
    const std::string antes = Bitacora();
    const SalidaPrograma s = Corre(c.argumentos);
    EXPECT_EQ(s.Codigo, c.codigo) << c.errores;
    EXPECT_TRUE(Dice(s.Errores, c.errores)) << s.Errores;
    const std::string escrito = Bitacora().substr(antes.size());
    if (c.bitacora.empty()) EXPECT_EQ(escrito, "");
    else EXPECT_TRUE(Dice(escrito, c.bitacora)) << escrito;
  }
  EXPECT_TRUE(Existe(sinRegistro));
}

TEST_F(Consola, AFileThatCannotBeReadIsReported) {
  const std::string ruta = Archivo(std::string("SN-W\n10.0.0.9\n") + kDosRegistros);
  std::filesystem::permissions(ruta, std::filesystem::perms::none);
  const SalidaPrograma s = Corre({"W", ruta}, true);
  if (s.Codigo == kSinPrivilegios) GTEST_SKIP() << "an administrator's child cannot be kept from reading the file";
  EXPECT_EQ(s.Codigo, 1);
  EXPECT_TRUE(Dice(s.Errores, "Error, al abrir el archivo de datos: no se pudo abrir " + ruta)) << s.Errores;
  EXPECT_TRUE(Dice(Bitacora(), "|Error, al abrir el archivo de datos: "));
  std::filesystem::permissions(ruta, std::filesystem::perms::owner_all);
  EXPECT_TRUE(Existe(ruta));
}

TEST_F(Consola, TheSettingsThatAFolderGetsServeTheVelquoraModes) {
  std::filesystem::remove(Carpeta().File("velquora.ini"));
  const std::string passphrase = CurrentInstallation().passwordPassphrase;
  ASSERT_TRUE(CreaVelquoraIni(Carpeta().Path(), Db().Params(), passphrase));
  EXPECT_FALSE(CreaVelquoraIni(Carpeta().Path(), ConnectionParams{}, passphrase));  // kept as it is
  const std::string guardada = IniFile(Carpeta().File("velquora.ini")).ReadString("Firebird", "Password");
  EXPECT_NE(guardada, Db().Params().password);
  EXPECT_EQ(DescifraTexto(guardada, passphrase), Db().Params().password);
  const std::string ruta = Archivo(std::string("SN-W\n10.0.0.9\n") + kDosRegistros);
  const SalidaPrograma s = Corre({"W", ruta});
  EXPECT_EQ(s.Codigo, 0) << s.Errores;
  EXPECT_EQ(Checadas(kEmp).size(), 2u);
}

// The database server goes away in the middle of a load: the loader stops at
// the first lost connection with a clear message and status 1, keeps the
// file, and doesn't log every later record as failed.
TEST(CargaSinBase, ALostConnectionStopsTheLoadAndKeepsTheFile) {
  OwnFirebird fb;
  SeededDatabase db(fb.Admin(), fb.DatabasePath("carga.fdb"));
  constexpr int kEmpleados = 40, kDias = 60;
  {
    auto sql = db.Open();
    sql->begin();
    *sql << "insert into Terminales (Estacion, Serial, Modelo, IP) values (5, 'SN-W', 'X', '10.0.0.5')";
    for (int e = 1; e <= kEmpleados; ++e)
      *sql << "insert into Empleados (ClaveEmpleado, Nombre, ClavePlan) values (:C, 'Empleado', 1)", soci::use(e);
    sql->commit();
  }
  TempDir carpeta;
  PrepareProgramFolder(carpeta);
  const ConnectionParams& p = db.Params();
  carpeta.Write("velquora.ini", "[Firebird]\nServer=" + p.server + "\nDataBase=" + p.database + "\nPort=" +
                                    std::to_string(p.port) + "\nPassword=" +
                                    CifraTexto(p.password, CurrentInstallation().passwordPassphrase) +
                                    "\nLogin=" + p.user + "\n");
  std::string contenido = "SN-W\n10.0.0.9\n";
  const DateTime manana = Today().AddDays(1);
  for (int d = 0; d < kDias; ++d)
    for (int e = 1; e <= kEmpleados; ++e)
      for (const char* hora : {" 08:00:00", " 17:00:00"})
        contenido += std::to_string(e) + "\t" + manana.AddDays(d).Format("yyyy-MM-dd") + hora + "\t0\t0\n";
  carpeta.Write("QZ_1.dat", contenido);
  const std::string ruta = carpeta.File("QZ_1.dat");

  SalidaPrograma salida;
  std::thread carga([&] { salida = CorreQuelmo(carpeta, {"W", ruta}); });
  {
    // Stop once the first punches are in, while most are still to come.
    auto sql = db.Open();
    int guardadas = 0;
    for (int i = 0; i < 3000 && guardadas == 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      sql->commit();
      sql->begin();
      *sql << "select count(*) from Checadas", soci::into(guardadas);
    }
    sql->commit();
    EXPECT_GT(guardadas, 0);
  }
  fb.Stop();
  carga.join();
  fb.Start();

  EXPECT_EQ(salida.Codigo, 1) << salida.Errores;
  EXPECT_TRUE(std::filesystem::exists(ruta));
  EXPECT_NE(salida.Errores.find("Se perdió la conexión con la base de datos; la carga se detiene"), std::string::npos)
      << salida.Errores;
  std::size_t lineas = 0;
  for (const std::string& linea : Split(salida.Errores, '\n')) lineas += !linea.empty();
  EXPECT_LT(lineas, 10u) << salida.Errores;
  auto sql = db.Open();
  int guardadas = 0;
  *sql << "select count(*) from Checadas", soci::into(guardadas);
  EXPECT_LT(guardadas, kEmpleados * kDias * 2);
}

// What the folder tool writes is what the loader's velquora modes read.
TEST(CarpetaNueva, TheFolderToolWritesTheLoaderSettingsWithThePasswordEnciphered) {
  TempDir carpeta;
  const ConnectionParams admin = ServerAdmin();
  const SalidaPrograma preparada =
      CorrePrograma(MARVEK_PREPARE_BINARY, carpeta,
                    {carpeta.Path(), "--server", admin.server, "--port", std::to_string(admin.port), "--user", admin.user},
                    admin.password + "\n");
  ASSERT_EQ(preparada.Codigo, 0) << preparada.Errores;
  struct Borra {
    ConnectionParams p;
    ~Borra() {
      try {
        DropTestDatabase(p);
      } catch (const std::exception&) {
        // Nothing to drop.
      }
    }
  } borra{admin};
  borra.p.database = carpeta.File("DB/MarvekDB.fdb");

  const IniFile ini(carpeta.File("velquora.ini"));
  const std::string passphrase = Installation::Load(carpeta.File(Installation::kFileName)).passwordPassphrase;
  EXPECT_EQ(ini.ReadString("Firebird", "Login"), admin.user);
  EXPECT_EQ(ini.ReadString("Firebird", "DataBase"), borra.p.database);
  EXPECT_NE(ini.ReadString("Firebird", "Password"), admin.password);
  EXPECT_EQ(DescifraTexto(ini.ReadString("Firebird", "Password"), passphrase), admin.password);
  // The loader connects with it: the employee is looked up in the new database.
  carpeta.Write("f.dat", "SN-1\n127.0.0.1\n0\n0\n77\t2024-03-04 09:00:00\t0\t0\n");
  const SalidaPrograma cargada = CorreQuelmo(carpeta, {"M", carpeta.File("f.dat")});
  EXPECT_EQ(cargada.Codigo, 0) << cargada.Errores;
  EXPECT_NE(cargada.Errores.find("El empleado 77 no ha sido dado de alta"), std::string::npos) << cargada.Errores;
}

// Two real loader processes at once on the same punches: each punch and each
// day is stored once, whichever of them gets to an employee first.
TEST_F(Cargador, TwoLoadersAtOnceStoreEachPunchAndDayOnce) {
  const int plan = CreaPlan(CreaHorario(Turno{}), T("2024-03-04"), 10);
  const int empleados = 4, dias = 10;
  std::string contenido = "SN-W\n10.0.0.9\n";
  for (int k = 0; k < empleados; ++k) {
    Empleado e;
    e.Clave = 40 + k;
    e.Plan = plan;
    CreaEmpleado(e);
    for (int d = 0; d < dias; ++d)
      for (const char* hora : {"09:01:00", "14:02:00", "15:03:00", "18:04:00"})
        contenido += std::to_string(e.Clave) + "\t" + T("2024-03-04").AddDays(d).Format("yyyy-MM-dd") + " " + hora +
                     "\t0\t0\n";
  }
  // The loader finds its settings beside the command it was started by.
  const std::string programa = Carpeta().File("quelmo");
  std::filesystem::create_symlink(QUELMO_BINARY, programa);
  std::vector<pid_t> cargadores;
  for (const char* nombre : {"QZ_a.dat", "QZ_b.dat"}) {
    const pid_t pid = LanzaCargador(programa, Archivo(contenido, nombre));
    ASSERT_NE(pid, 0);
    cargadores.push_back(pid);
  }
  for (pid_t pid : cargadores) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  // A loader that met the other's lock waited and started the punch again: no punch failed.
  EXPECT_EQ(Bitacora().find("Error"), std::string::npos) << Bitacora();
  EXPECT_EQ(Cuenta("from Checadas"), empleados * dias * 4);
  EXPECT_EQ(Cuenta("from (select ID from Checadas group by ID, Fecha having count(*) > 1)"), 0);
  EXPECT_EQ(Cuenta("from Asistencia"), empleados * dias);
  EXPECT_EQ(Cuenta("from Asistencia where StatusEntrada = 'S' and StatusEntradaComida = 'S' and "
                   "StatusSalidaComida = 'S' and StatusSalida = 'S'"),
            empleados * dias);
}

TEST_F(Cargador, APunchWhoseRegistrationFailsKeepsTheFileForTheNextRun) {
  Sql() << "create exception rechazada 'checada rechazada'";
  Sql().commit();
  Sql() << "create trigger rechaza_checada for Checadas before insert as begin "
           "if (new.Fecha = '2024-03-04 18:10:00') then exception rechazada; end";
  Sql().commit();
  const std::string ruta = Archivo(std::string("SN-W\n10.0.0.9\n") + kDosRegistros);
  EXPECT_EQ(EjecutaQuelmo({"W", ruta}), 1);
  EXPECT_TRUE(Existe(ruta));
  EXPECT_EQ(Checadas(kEmp).size(), 1u);
  Sql() << "drop trigger rechaza_checada";
  Sql().commit();
  EXPECT_EQ(EjecutaQuelmo({"W", ruta}), 0);
  EXPECT_EQ(Checadas(kEmp).size(), 2u);
  EXPECT_EQ(Dia(kEmp, T("2024-03-04")).Status, "SNNS");
}

// Several employees' punches, stored three per commit.
class CargadorPorLotes : public Cargador {
protected:
  void SetUp() override {
    Cargador::SetUp();
    const int plan = CreaPlan(CreaHorario(Turno{}), T("2024-03-04"), 10);
    for (int clave : {32, 33}) {
      Empleado e;
      e.Clave = clave;
      e.Plan = plan;
      CreaEmpleado(e);
    }
    Carpeta().Write("Marvek.ini", Carpeta().Read("Marvek.ini") + "[Checadas]\nPorTransaccion=3\n");
  }
  // Each employee's entry and exit on two days, the employees mixed in time.
  std::string ArchivoDeTres() {
    std::string contenido = "SN-W\n10.0.0.9\n";
    for (const char* dia : {"2024-03-04", "2024-03-05"})
      for (const char* hora : {" 09:00:00", " 18:00:00"})
        for (int clave : {kEmp, 32, 33}) contenido += std::to_string(clave) + "\t" + dia + hora + "\t0\t0\n";
    return Archivo(contenido);
  }
  void EsperaTodoUnaVez() {
    for (int clave : {kEmp, 32, 33}) {
      EXPECT_EQ(Checadas(clave).size(), 4u) << clave;
      const auto dias = Dias(clave);
      ASSERT_EQ(dias.size(), 2u) << clave;
      for (const DiaLeido& d : dias) EXPECT_EQ(d.Status, "SNNS") << clave;
    }
  }
};

// Refused punches, or a commit that fails: the file stays, nothing is stored
// twice, and once the database takes them a second run stores the rest.
TEST_F(CargadorPorLotes, WhatTheDatabaseRefusesKeepsTheFileAndTheNextRunStoresTheRestOnce) {
  struct Caso {
    const char* regla;
    void (*aplica)(soci::session&, const std::string&, int);
    const char* aviso;
  } casos[] = {{"rechazo", RefusePunchesOf, "la checada del empleado 32 del 2024-03-04 09:00:00 no se registró"},
               {"confirmación", FailCommitsWithPunchesOf, "No se pudieron guardar las checadas"}};
  for (const Caso& c : casos) {
    Sql() << "delete from Checadas";
    Sql() << "delete from Asistencia";
    Sql().commit();
    c.aplica(Sql(), "Checadas", 32);
    const std::string ruta = ArchivoDeTres();
    EXPECT_EQ(EjecutaQuelmo({"W", ruta}), 1) << c.regla;
    EXPECT_TRUE(Existe(ruta)) << c.regla;
    EXPECT_NE(Bitacora().find(c.aviso), std::string::npos) << c.regla;
    EXPECT_EQ(Cuenta("from Checadas where ID = 32"), 0) << c.regla;
    if (c.aplica == RefusePunchesOf) {
      EXPECT_EQ(Checadas(kEmp).size(), 4u);
      EXPECT_EQ(Checadas(33).size(), 4u);
    }
    AcceptPunchesOf(Sql(), "Checadas", 32);
    EXPECT_EQ(EjecutaQuelmo({"W", ruta}), 0) << c.regla;
    EXPECT_FALSE(Existe(ruta)) << c.regla;
    EsperaTodoUnaVez();
  }
}

// The loader killed between two commits of its run: what it committed stays,
// the rest is gone with its transaction, and the file it kept loads the rest
// once.
TEST_F(Cargador, KilledMidRunItLosesAndDoublesNothing) {
  const int plan = CreaPlan(CreaHorario(Turno{}), T("2024-03-04"), 10);
  const int empleados = 6, dias = 10;
  std::string contenido = "SN-W\n10.0.0.9\n";
  for (int d = 0; d < dias; ++d)
    for (const char* hora : {"09:01:00", "14:02:00", "15:03:00", "18:04:00"})
      for (int k = 0; k < empleados; ++k)
        contenido += std::to_string(60 + k) + "\t" + T("2024-03-04").AddDays(d).Format("yyyy-MM-dd") + " " + hora +
                     "\t0\t0\n";
  for (int k = 0; k < empleados; ++k) {
    Empleado e;
    e.Clave = 60 + k;
    e.Plan = plan;
    CreaEmpleado(e);
  }
  const std::string ruta = Archivo(contenido);
  const std::string programa = Carpeta().File("quelmo");
  std::filesystem::create_symlink(QUELMO_BINARY, programa);
  const pid_t pid = LanzaCargador(programa, ruta);
  ASSERT_NE(pid, 0);
  // Killed once its first commit shows, long before its last.
  const auto hasta = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (Cuenta("from Checadas") == 0 && std::chrono::steady_clock::now() < hasta)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ::kill(pid, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  const int guardadas = Cuenta("from Checadas");
  EXPECT_GT(guardadas, 0);
  EXPECT_TRUE(Existe(ruta));
  EXPECT_EQ(EjecutaQuelmo({"W", ruta}), 0);
  EXPECT_FALSE(Existe(ruta));
  EXPECT_EQ(Cuenta("from Checadas"), empleados * dias * 4);
  EXPECT_EQ(Cuenta("from (select ID from Checadas group by ID, Fecha having count(*) > 1)"), 0);
  EXPECT_EQ(Cuenta("from Asistencia"), empleados * dias);
  EXPECT_EQ(Cuenta("from Asistencia where StatusEntrada = 'S' and StatusEntradaComida = 'S' and "
                   "StatusSalidaComida = 'S' and StatusSalida = 'S'"),
            empleados * dias);
}

TEST(LimpiaRuta, QuotesGoAndBothOuterBackslashesGoOnlyTogether) {
  EXPECT_EQ(LimpiaRuta("\"/tmp/a b.dat\""), "/tmp/a b.dat");
  EXPECT_EQ(LimpiaRuta("\\/tmp/a.dat\\"), "/tmp/a.dat");
  EXPECT_EQ(LimpiaRuta("\\/tmp/a.dat"), "\\/tmp/a.dat");
}

TEST(RegistroArchivo, FieldsByPositionAndTimesThatCannotBeFormed) {
  const RegistroArchivo r = LeeRegistro("17\t2024-03-04T09:05:07\tx\t 4 \t\t\t\t\t 36.1 ");
  EXPECT_EQ(r.ClaveEmpleado, 17);
  EXPECT_EQ(r.Checada, DateTime::Parse("2024-03-04 09:05:07"));
  EXPECT_EQ(r.TipoChecada, 4);
  EXPECT_EQ(r.Temperatura, "36.1");
  EXPECT_FALSE(LeeRegistro("1\t2021-02-30 08:00:00\t0\t0").Checada);
  EXPECT_FALSE(LeeRegistro("1\t2021-02-03 24:00:00\t0\t0").Checada);
  EXPECT_EQ(LeeRegistro("3\t2021-02-03 08:00:00\t0\tz").TipoChecada, 0);
  EXPECT_THROW(LeeRegistro("1\t2021-02-03 08:00:00\t0"), std::invalid_argument);
  // A key that is no plain number is a malformed line, not employee 0, 3 or -3.
  for (const char* clave : {"4x5", "abc", "1.5", "5 5", "99999999999", " 3", "3 ", "-3", "+3"})
    EXPECT_THROW(LeeRegistro(std::string(clave) + "\t2021-02-03 08:00:00\t0\t0"), std::invalid_argument) << clave;
}

// The loader's older detection takes the nearest weekday schedule.
class DeteccionDelCargador : public BaseCalculo, public ::testing::Test {
protected:
  void Prepara(const char* a, const char* b, int ventana) {
    Turno ta, tb;
    ta.Entrada = a;
    tb.Entrada = b;
    ta.Salida = tb.Salida = "23:00";
    ta.EntradaComida = tb.EntradaComida = ta.SalidaComida = tb.SalidaComida = "23:00";
    ta.EntradaAntes = ta.EntradaDespues = tb.EntradaAntes = tb.EntradaDespues = ventana;
    horarioA = CreaHorario(ta);
    Empleado e;
    e.Clave = kEmp;
    e.Plan = CreaPlanConDeteccion({{1, horarioA}, {1, CreaHorario(tb)}});
    CreaEmpleado(e);
    motor = std::make_unique<CalculaAsistencia>(Sql(), std::make_unique<DeteccionAnterior>());
  }
  int horarioA = 0;
  std::unique_ptr<CalculaAsistencia> motor;
};

TEST_F(DeteccionDelCargador, TheNearestScheduleOutsideItsWindowCreatesNothing) {
  Prepara("07:00", "15:00", 60);
  motor->RegistraChecada(kEmp, Terminal, T("2024-03-04 10:50"), origen::kCargador);
  EXPECT_EQ(Cuenta("from Asistencia"), 0);
}

TEST_F(DeteccionDelCargador, OfTwoEquallyNearSchedulesTheEarlierIsTaken) {
  Prepara("06:00", "10:00", 120);
  motor->RegistraChecada(kEmp, Terminal, T("2024-03-04 08:00"), origen::kCargador);
  const DiaLeido d = Dia(kEmp, T("2024-03-04"));
  EXPECT_EQ(d.ClaveHorario, horarioA);
  EXPECT_EQ(d.Entrada, T("2024-03-04 06:00"));
  EXPECT_EQ(d.Retardo, 120);
}

TEST_F(DeteccionDelCargador, ItsFailuresReachTheCaller) {
  Prepara("06:00", "10:00", 120);
  // The candidates' query cannot run any more.
  Sql() << "drop table GrupoCalendario";
  Sql().commit();
  EXPECT_THROW(motor->RegistraChecada(kEmp, Terminal, T("2024-03-04 06:00"), origen::kCargador), std::exception);
  EXPECT_EQ(Cuenta("from Checadas"), 0);
}

}  // namespace
