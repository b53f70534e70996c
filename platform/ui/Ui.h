// Everything a window class needs from the toolkit.
//
// Writing a window:
//   class TfrmEjemplo : public ui::Form {
//   public:
//     TfrmEjemplo() : ui::Form("TfrmEjemplo") {
//       SetCaption("Ejemplo");
//       edClave = Add<ui::NumberEdit>("edClave");          // controls keep their names
//       btnAceptar = Add<ui::Button>("btnAceptar", "Aceptar");
//       btnAceptar->OnClick = [this] { btnAceptarClick(); };  // handlers keep theirs
//       FormCreate();                                       // the window's own creation step
//     }
//     ui::NumberEdit* edClave;
//     ui::Button* btnAceptar;
//     void FormCreate();
//     void btnAceptarClick();
//   };
// - Containers lay their children out in a column or a row (SetLayout);
//   SetStretch(true) gives a child the spare room.
// - Setting a value from code fires its change event, as an operator's
//   change does; guard handlers with a flag while filling editors.
// - Modal: `auto w = std::make_unique<TfrmX>(); w->ShowModal();`. Tabbed
//   child: `main.dxTabbedMDIManager->Open(std::make_unique<TfraX>())`, freed
//   when closed (set OnDestroy to clear the reference you keep). A modeless
//   window that frees itself: `ui::Adopt(...)` with CloseAction::Free.
// - Boxes, file dialogs, the wait cursor, pending events, opening files and
//   starting programs: Dialogs.h. The clipboard: Clipboard.h; the system's
//   sound: Sound.h; key shortcuts: Shortcut.h. Tests drive windows with
//   HeadlessBackend.
#pragma once

#include "Backend.h"
#include "Chart.h"
#include "Clipboard.h"
#include "Containers.h"
#include "Controls.h"
#include "Dialogs.h"
#include "Form.h"
#include "Grid.h"
#include "ImageList.h"
#include "GroupedGrid.h"
#include "Menu.h"
#include "OrgChart.h"
#include "PickHint.h"
#include "PictureFit.h"
#include "PictureMenu.h"
#include "Shortcut.h"
#include "Skins.h"
#include "Sound.h"
#include "StatusBar.h"
#include "TabbedChildArea.h"
#include "Value.h"
