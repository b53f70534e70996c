// The programs' image list: every picture number the windows use, with the
// icon of the theme that shows it.
#pragma once

#include "ui/ImageList.h"

namespace marvek {

// The freedesktop icon theme the pictures come from (a Debian package).
inline constexpr const char* kIconTheme = "oxygen";

// Pictures that several windows show.
namespace imagen {
inline constexpr int kAdelante = 8;
inline constexpr int kAtras = 9;
inline constexpr int kAceptar = 10;
inline constexpr int kVerPassword = 11;
inline constexpr int kBaseDeDatos = 12;
inline constexpr int kMostrarEmpresas = 13;
inline constexpr int kOcultarEmpresas = 14;
inline constexpr int kProbarConexion = 15;
inline constexpr int kAnadir = 16;
inline constexpr int kGuardar = 17;
inline constexpr int kSuprimir = 18;
inline constexpr int kAbrirArchivo = 19;
inline constexpr int kCancelar = 20;
inline constexpr int kSalir = 21;
inline constexpr int kCrearBaseDeDatos = 22;
inline constexpr int kPropagar = 53;   // also the export of a picture
inline constexpr int kReproceso = 61;  // also a refresh
}  // namespace imagen

// Picture number -> icon name, from the list's data file.
const ui::ImageNames& ProgramImages();
// Makes it the toolkit's image list.
void UseProgramImages();

}  // namespace marvek
