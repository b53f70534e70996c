/*
 * Copies four catalogues from an older database into the current one, driven by a static table
 * with one entry per catalogue. LeeCatalogo25 loads the old table into memory through one session.
 * ImportaCatalogo25 then hands those rows to ImportaRegistros on the other session, with callbacks
 * that give the key and write the row. The placeholders in the statements and the names bound in
 * Valores must stay the same, so a new column has to be added in both statements and in Valores.
 */
#include "Importa25.h"

#include <soci/soci.h>

namespace marvek::payroll {
namespace {

// What differs between catalogues. The update and the insert of an entry use the same set of
// placeholders, so Valores can fill either one without knowing which was chosen.
struct Forma25 {
  const char* nombre;
  const char* tabla;
  const char* clave;
  Existencia existencia;
  const char* actualiza;
  const char* inserta;
};

// The enum value is the index, so the entries must stand in the order of Catalogo25: Sucursales is
// 2 and takes the third. The array is static, so the returned reference stays valid after the
// call.
const Forma25& FormaDe(Catalogo25 c) {
  static const Forma25 formas[] = {
      {"Departamentos", "Departamentos", "ClaveDepartamento",
       {"Departamentos", "ClaveDepartamento", "Existe Departamento", "Error al leer la tabla Departamentos"},
       "Update Departamentos Set DescripcionDepartamento = :DescripcionDepartamento, DescripcionDepartamentoCorta = "
       ":DescripcionDepartamentoCorta, CuentaContable = :CuentaContable, ClavePadre = :ClavePadre, Titular = :Titular, "
       "Jerarquia = :Jerarquia, Red = :Red, Green = :Green, Blue = :Blue, FontRed = :FontRed, FontGreen = :FontGreen, "
       "FontBlue = :FontBlue Where ClaveDepartamento = :ClaveDepartamento ",
       "Insert Into Departamentos (ClaveDepartamento, DescripcionDepartamento, DescripcionDepartamentoCorta, "
       "CuentaContable, ClavePadre, Titular, Jerarquia, Red, Green, Blue, FontRed, FontGreen, FontBlue) Values "
       "(:ClaveDepartamento, :DescripcionDepartamento, :DescripcionDepartamentoCorta, :CuentaContable, :ClavePadre, "
       ":Titular, :Jerarquia, :Red, :Green, :Blue, :FontRed, :FontGreen, :FontBlue)"},
      {"Puestos", "Puestos", "ClavePuesto",
       {"Puestos", "ClavePuesto", "Existe Puesto", "Error al leer la tabla Puestos"},
       "Update Puestos Set DescripcionPuesto = :DescripcionPuesto, DescripcionPuestoCorta = :DescripcionPuestoCorta, "
       "SalarioDiario = :SalarioDiario Where ClavePuesto = :ClavePuesto ",
       "Insert Into Puestos (ClavePuesto, DescripcionPuesto, DescripcionPuestoCorta, SalarioDiario) Values "
       "(:ClavePuesto, :DescripcionPuesto, :DescripcionPuestoCorta, :SalarioDiario)"},
      {"Sucursales", "Sucursales", "ClaveSucursal",
       {"Sucursales", "ClaveSucursal", "Existe Sucursal", "Error al leer la tabla Sucursal"},
       "Update Sucursales Set DescripcionSucursal = :DescripcionSucursal, DescripcionSucursalCorta = "
       ":DescripcionSucursalCorta Where ClaveSucursal = :ClaveSucursal ",
       "Insert Into Sucursales (ClaveSucursal, DescripcionSucursal, DescripcionSucursalCorta) Values (:ClaveSucursal, "
       ":DescripcionSucursal, :DescripcionSucursalCorta)"},
      {"Centros de Costo", "CentrosDeCosto", "ClaveCentroDeCosto",
       {"CentrosDeCosto", "ClaveCentroDeCosto", "Existe Centro de Costo", "Error al leer la tabla Centro de Costo"},
       "Update CentrosDeCosto Set DescripcionCentroDeCosto = :DescripcionCentroDeCosto, DescripcionCentroDeCostoCorta = "
       ":DescripcionCentroDeCostoCorta, CuentaContable = :CuentaContable Where ClaveCentroDeCosto = :ClaveCentroDeCosto ",
       "Insert Into CentrosDeCosto (ClaveCentroDeCosto, DescripcionCentroDeCosto, DescripcionCentroDeCostoCorta, "
       "CuentaContable) Values (:ClaveCentroDeCosto, :DescripcionCentroDeCosto, :DescripcionCentroDeCostoCorta, "
       ":CuentaContable)"},
  };
  return formas[static_cast<int>(c)];
}

// Firebird stores unquoted identifiers in upper case, so the columns of the old rows are looked up
// that way: ClavePadre becomes CLAVEPADRE. The cast to unsigned char is needed because toupper is
// undefined for negative char values.
std::string Mayusculas(const char* text) {
  std::string s = text;
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The values of the statements, each from the old column of the same name.
void Valores(employees::SqlCommand& c, const FilaLeida& f, Catalogo25 catalogo, int clave) {
  // One name serves twice: CuentaContable is the placeholder as written and, in upper case, the
  // old column it is read from.
  const auto texto = [&](const char* columna) { c.Bind(columna, f.Texto(Mayusculas(columna).c_str())); };
  switch (catalogo) {
    case Catalogo25::Departamentos:
      texto("DescripcionDepartamento");
      texto("DescripcionDepartamentoCorta");
      texto("CuentaContable");
      c.Bind("ClavePadre", f.Entero("CLAVEPADRE"));
      // Head, level and colours come over when the old version has them; white box and black text otherwise.
      c.Bind("Titular", f.EnteroO("TITULAR", 0)).Bind("Jerarquia", f.EnteroO("JERARQUIA", 0));
      c.Bind("Red", f.EnteroO("RED", 255)).Bind("Green", f.EnteroO("GREEN", 255)).Bind("Blue", f.EnteroO("BLUE", 255));
      c.Bind("FontRed", f.EnteroO("FONTRED", 0)).Bind("FontGreen", f.EnteroO("FONTGREEN", 0));
      c.Bind("FontBlue", f.EnteroO("FONTBLUE", 0));
      // The key comes from the importer's argument and not from the row again, here and in the
      // other cases.
      c.Bind("ClaveDepartamento", clave);
      break;
    case Catalogo25::Puestos:
      texto("DescripcionPuesto");
      texto("DescripcionPuestoCorta");
      c.Bind("SalarioDiario", ui::ValueToDouble(f.Valor("SALARIODIARIO")));
      c.Bind("ClavePuesto", clave);
      break;
    case Catalogo25::Sucursales:
      texto("DescripcionSucursal");
      texto("DescripcionSucursalCorta");
      c.Bind("ClaveSucursal", clave);
      break;
    case Catalogo25::CentrosDeCosto:
      texto("DescripcionCentroDeCosto");
      texto("DescripcionCentroDeCostoCorta");
      texto("CuentaContable");
      c.Bind("ClaveCentroDeCosto", clave);
      break;
  }
}

}  // namespace

std::string NombreCatalogo25(Catalogo25 catalogo) { return FormaDe(catalogo).nombre; }

// Asks the system catalogue instead of Empresa itself, so a database without that table gives a
// count of 0 and false, not an error. The names are compared in upper case, as Firebird stores
// them.
bool EsMarvek25(soci::session& anterior) {
  int cuenta = 0;
  soci::transaction tr(anterior);
  anterior << "Select Count(*) From RDB$RELATION_FIELDS Where RDB$RELATION_NAME = 'EMPRESA' and "
              "RDB$FIELD_NAME = 'RAZONSOCIAL'",
      soci::into(cuenta);
  tr.commit();
  return cuenta > 0;
}

// The column names are filled in by the same call that returns the rows. An exception from the
// query leaves before leida is set, so a returned table is one that was read to the end.
TablaLeida LeeCatalogo25(soci::session& anterior, Catalogo25 catalogo) {
  const Forma25& forma = FormaDe(catalogo);
  TablaLeida t;
  t.nombre = forma.tabla;
  // Fixed names of this system's own tables.
  t.filas = employees::SqlCommand(std::string("Select * From ") + forma.tabla + " Order By " + forma.clave)
                .Rows(anterior, &t.columnas);
  t.leida = true;
  return t;
}

// Here claveDe returns a key for every row, so no row is left out at this point for having a key
// of 0 or less.
ResultadoImportacion ImportaCatalogo25(soci::session& db, const TablaLeida& tabla, Catalogo25 catalogo,
                                       const Avance& avance) {
  const Forma25& forma = FormaDe(catalogo);
  const std::string columnaClave = Mayusculas(forma.clave);
  Importador imp;
  imp.clave = forma.clave;
  imp.claveDe = [columnaClave](const FilaLeida& f) { return std::optional<int>(f.Entero(columnaClave.c_str())); };
  imp.existencias = {forma.existencia};
  // forma can be captured by reference because it refers to the static table in FormaDe.
  imp.escribe = [&forma, catalogo](soci::session& db, const FilaLeida& f, int clave, const std::vector<bool>& existe,
                                   std::string& paso) {
    // The answers in existe follow the order of imp.existencias; with a single check, existe[0]
    // says whether the key is already in the target table.
    employees::SqlCommand c(existe[0] ? forma.actualiza : forma.inserta);
    Valores(c, f, catalogo, clave);
    EjecutaPaso(db, c, paso, std::string(existe[0] ? "Error al actualizar en " : "Error al insertar en ") + forma.tabla);
  };
  return ImportaRegistros(db, tabla, imp, avance);
}

}  // namespace marvek::payroll
