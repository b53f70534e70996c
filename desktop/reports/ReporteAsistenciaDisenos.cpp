/*
 * Produces the text of the three built-in attendance designs in a line-based report language: page
 * and font settings, then bands with the items they print. Inicio and Encabezado write the parts
 * the designs share, and Tarjeta builds both cards from one body. Square brackets hold
 * expressions, many of them over columns of the attendance query, so a column renamed there has to
 * be renamed here too. Each text is put together on first use and kept, and the returned
 * references stay valid until the program ends.
 */
#include "ReporteAsistenciaDisenos.h"

namespace marvek::reports {
namespace {

// The name is pasted between quotes as it stands, so it must not contain a double quote. The items
// of the designs reach x = 196, the 216 mm width of Letter less two side margins of 10.
std::string Inicio(const std::string& name) {
  return "report format=1 name=\"" + name + "\"\n"
         "page size=Letter orientation=portrait margins=10,10,10,10\n"
         "font family=\"DejaVu Sans\" size=8\n";
}

// The page header of the three designs: title, company and version.
std::string Encabezado(const std::string& title) {
  return "band pageheader height=14\n"
    "  text x=0 y=0 w=130 h=6 size=12 bold=yes value=\"" + title + "\"\n"
    "  text x=0 y=6 w=130 h=5 value=\"[Empresa]\"\n"
    "  text x=130 y=6 w=66 h=5 align=right value=\"Marvek [Version]\"\n"
    "  line x1=0 y1=12 x2=196 y2=12 width=0.3\n";
}

// The attendance card: a group per employee on a new page, a line per day.
std::string Tarjeta(const std::string& name, bool conFoto, const char* status) {
  // The image covers x 0 to 18 and y 0 to 22, so the employee lines move to x = 20 when it is
  // there. The column headings stay put in both cards: Fecha starts at y = 24, below the picture,
  // and the others at x = 30 or beyond. Foto is the column that CompletaResultado adds.
  const std::string photo = conFoto ? "  image x=0 y=0 w=18 h=22 field=Foto\n" : "";
  const std::string x0 = conFoto ? "20" : "0";
  // Groups by employee key, so an employee's days must arrive next to each other to share a card.
  // Punches print only when their flag is 'S'. With TiempoExtraAntes = 0 an early entry shows the
  // scheduled hour: 07:45 for 08:00 prints 08:00, while 08:10 prints as it is. With
  // TiempoExtraDespues = 0 a late exit is cut the same way, 17:20 for 17:00 printing 17:00. The
  // hours are compared as 'hh:nn' text, whose fixed width makes text order equal time order within
  // a day.
  return Inicio(name) + Encabezado("Tarjeta de Asistencia") +
    "band groupheader condition=\"CLAVEEMPLEADO\" height=32 newpage=yes\n" +
    photo + "  text x=" + x0 + " y=0 w=100 h=5 value=\"[ClaveDepartamento] [DescripcionDepartamento]\"\n"
    "  text x=" + x0 + " y=5 w=100 h=5 value=\"[Referencia]\"\n"
    "  text x=" + x0 + " y=10 w=150 h=5 bold=yes value=\"Trabajador: [ClaveEmpleado] [Nombre]\"\n"
    "  text x=0 y=24 w=30 h=4 bold=yes value=\"Fecha\"\n"
    "  text x=30 y=20 w=80 h=4 bold=yes align=center value=\"Checadas\"\n"
    "  text x=30 y=24 w=20 h=4 bold=yes value=\"Entrada\"\n"
    "  text x=50 y=24 w=20 h=4 bold=yes value=\"Inicia Comida\"\n"
    "  text x=70 y=20 w=20 h=4 bold=yes value=\"Termina\"\n"
    "  text x=70 y=24 w=20 h=4 bold=yes value=\"Comida\"\n"
    "  text x=90 y=24 w=20 h=4 bold=yes value=\"Salida\"\n"
    "  text x=110 y=24 w=20 h=4 bold=yes value=\"Horas trabajadas\"\n"
    "  text x=130 y=24 w=18 h=4 bold=yes value=\"Horas de comida\"\n"
    "  text x=148 y=24 w=16 h=4 bold=yes value=\"Horas extra\"\n"
    "  text x=164 y=24 w=32 h=4 bold=yes value=\"Status\"\n"
    "  line x1=0 y1=30 x2=196 y2=30 width=0.2\n"
    "band masterdata dataset=frxDBDataset height=5\n"
    "  text x=0 y=0 w=30 h=5 value=\"[FormatDate(Fecha, 'ddd dd/mm/yyyy')]\"\n"
    "  text x=30 y=0 w=20 h=5 value=\"[If(StatusEntrada = 'S', If((TiempoExtraAntes = 0) and (FormatDate(RegistroEntrada, 'hh:nn') < FormatDate(Entrada, 'hh:nn')), FormatDate(Entrada, 'hh:nn'), FormatDate(RegistroEntrada, 'hh:nn')), '')]\"\n"
    "  text x=50 y=0 w=20 h=5 value=\"[If(StatusEntradaComida = 'S', FormatDate(RegistroEntradaComida, 'hh:nn'), '')]\"\n"
    "  text x=70 y=0 w=20 h=5 value=\"[If(StatusSalidaComida = 'S', FormatDate(RegistroSalidaComida, 'hh:nn'), '')]\"\n"
    "  text x=90 y=0 w=20 h=5 value=\"[If(StatusSalida = 'S', If((TiempoExtraDespues = 0) and (FormatDate(RegistroSalida, 'hh:nn') > FormatDate(Salida, 'hh:nn')), FormatDate(Salida, 'hh:nn'), FormatDate(RegistroSalida, 'hh:nn')), '')]\"\n"
    "  text x=110 y=0 w=20 h=5 value=\"[HorasTrabajadas]\"\n"
    "  text x=130 y=0 w=18 h=5 value=\"[FormatDate(MinutosDeComida, 'hh:nn')]\"\n"
    "  text x=148 y=0 w=16 h=5 value=\"[FormatDate(TiempoExtraAutorizado, 'hh:nn')]\"\n"
    "  text x=164 y=0 w=32 h=5 value=\"" + std::string(status) + "\"\n"
    "band groupfooter height=4\n"
    "band pagefooter height=16\n"
    "  line x1=60 y1=6 x2=136 y2=6 width=0.2\n"
    "  text x=60 y=7 w=76 h=4 align=center value=\"Firma del trabajador\"\n"
    "  text x=0 y=11 w=196 h=5 align=right value=\"Pág.: [Page#] de [TotalPages#]\"\n";
}

}  // namespace

const std::string& DisenoAsistenciaNormal() {
  // Prints one block of height 34 per row, with no grouping. The Horario line shows the expected
  // hours and the Checadas line the punches, blank unless their flag is 'S'. Unlike on the cards,
  // an early entry or a late exit appears as it was punched.
  static const std::string text = Inicio("Normal") + Encabezado("Reporte general de asistencia") +
    "band masterdata dataset=frxDBDataset height=34\n"
    "  text x=0 y=0 w=110 h=5 bold=yes value=\"[Nombre]\"\n"
    "  text x=110 y=0 w=86 h=5 value=\"[ClaveDepartamento] [DescripcionDepartamento]\"\n"
    "  text x=0 y=5 w=50 h=5 value=\"Empleado: [ClaveEmpleado]\"\n"
    "  text x=50 y=5 w=90 h=5 value=\"Departamento: [DescripcionDepartamento]\"\n"
    "  text x=140 y=5 w=56 h=5 value=\"[Referencia]\"\n"
    "  text x=0 y=10 w=100 h=5 bold=yes value=\"[FormatDate(Fecha, 'dddd dd mmmm yyyy')]\"\n"
    "  text x=30 y=15 w=30 h=4 value=\"Entrada\"\n"
    "  text x=60 y=15 w=30 h=4 value=\"Entrada comida\"\n"
    "  text x=90 y=15 w=30 h=4 value=\"Salida comida\"\n"
    "  text x=120 y=15 w=30 h=4 value=\"Salida\"\n"
    "  text x=0 y=19 w=30 h=4 value=\"Horario\"\n"
    "  text x=30 y=19 w=30 h=4 value=\"[FormatDate(Entrada, 'hh:nn')]\"\n"
    "  text x=60 y=19 w=30 h=4 value=\"[FormatDate(EntradaComida, 'hh:nn')]\"\n"
    "  text x=90 y=19 w=30 h=4 value=\"[FormatDate(SalidaComida, 'hh:nn')]\"\n"
    "  text x=120 y=19 w=30 h=4 value=\"[FormatDate(Salida, 'hh:nn')]\"\n"
    "  text x=0 y=23 w=30 h=4 value=\"Checadas\"\n"
    "  text x=30 y=23 w=30 h=4 value=\"[If(StatusEntrada = 'S', FormatDate(RegistroEntrada, 'hh:nn'), '')]\"\n"
    "  text x=60 y=23 w=30 h=4 value=\"[If(StatusEntradaComida = 'S', FormatDate(RegistroEntradaComida, 'hh:nn'), '')]\"\n"
    "  text x=90 y=23 w=30 h=4 value=\"[If(StatusSalidaComida = 'S', FormatDate(RegistroSalidaComida, 'hh:nn'), '')]\"\n"
    "  text x=120 y=23 w=30 h=4 value=\"[If(StatusSalida = 'S', FormatDate(RegistroSalida, 'hh:nn'), '')]\"\n"
    "  text x=150 y=15 w=46 h=4 value=\"Status: [Status]\"\n"
    "  text x=0 y=27 w=45 h=4 value=\"Horas trabajadas [HorasTrabajadas]\"\n"
    "  text x=45 y=27 w=45 h=4 value=\"Horas de comida [FormatDate(MinutosDeComida, 'hh:nn')]\"\n"
    "  text x=90 y=27 w=40 h=4 value=\"Horas extra [FormatDate(TiempoExtraAutorizado, 'hh:nn')]\"\n"
    "  text x=130 y=27 w=66 h=4 value=\"Incidencia: [ClaveIncidenciaA] [DescripcionIncidenciaA]\"\n"
    "  line x1=0 y1=32 x2=196 y2=32 width=0.1\n"
    "band pagefooter height=8\n"
    "  text x=0 y=2 w=196 h=5 align=right value=\"Pág.: [Page#] de [TotalPages#]\"\n";
  return text;
}

const std::string& DisenoTarjetaConFoto() {
  static const std::string text = Tarjeta("Tarjetas de asistencia con foto", true, "[Status]");
  return text;
}

const std::string& DisenoTarjetaSinFoto() {
  // Without the photo, the Status cell also carries the description of the first incidence. Trim
  // drops the padding of both parts, which leaves the one space between the brackets to set them
  // apart.
  static const std::string text =
      Tarjeta("Tarjetas de asistencia sin foto", false, "[Trim(Status)] [Trim(DescripcionIncidenciaA)]");
  return text;
}

}  // namespace marvek::reports
