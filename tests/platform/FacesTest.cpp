// The clipboard, sound, key shortcut and picture-mode faces as the headless
// back end records them, and where a picture sits in its box.
#include <gtest/gtest.h>

#include "ui/Headless.h"
#include "ui/Ui.h"

namespace marvek::ui {
namespace {

TEST(FacesTest, APictureSitsInItsBoxAsItsModesSay) {
  struct Case {
    const char* what;
    int pw, ph;
    PictureModes modes;
    PictureRect expected;
  };
  const Case cases[] = {
      {"natural size at the top left", 40, 20, {}, {0, 0, 40, 20}},
      {"centred", 40, 20, {.centre = true}, {80, 90, 40, 20}},
      {"stretched to the box", 40, 20, {.stretch = true}, {0, 0, 200, 200}},
      {"stretched keeping proportions", 40, 20, {.stretch = true, .proportional = true}, {0, 0, 200, 100}},
      {"stretched, proportional, centred", 40, 20, {.stretch = true, .centre = true, .proportional = true}, {0, 50, 200, 100}},
      {"proportional alone leaves a smaller picture at its size", 40, 20, {.proportional = true}, {0, 0, 40, 20}},
      {"proportional shrinks a large picture", 800, 200, {.centre = true, .proportional = true}, {0, 75, 200, 50}},
      {"a tall picture fits by its height", 100, 400, {.centre = true, .proportional = true}, {75, 0, 50, 200}},
      {"a large picture without modes is cut, not shrunk", 800, 200, {}, {0, 0, 800, 200}},
  };
  for (const Case& c : cases) EXPECT_EQ(FitPicture(c.pw, c.ph, 200, 200, c.modes), c.expected) << c.what;
}

struct PictureWindow : Form {
  PictureWindow() : Form("TfrmFoto") {
    foto = Add<Image>("imgFoto");
    pmFoto = Add<Menu>("pmFoto");
    items = AddPictureItems(*pmFoto, *foto, {.centre = true, .proportional = true, .autoSize = true});
    foto->SetContextMenu(pmFoto);
  }
  Image* foto;
  Menu* pmFoto;
  PictureMenuItems items;
};

TEST(FacesTest, ThePictureMenuFlipsEachModeWithItsCheckMarkAndCopiesThePicture) {
  HeadlessBackend ui;
  PictureWindow w;
  w.Show();
  EXPECT_EQ(w.foto->Modes(), (PictureModes{.centre = true, .proportional = true, .autoSize = true}));
  EXPECT_FALSE(w.items.estirar->Checked());
  EXPECT_TRUE(w.items.tamanoAutomatico->Checked());
  ui.ChooseMenu(*w.items.estirar);
  ui.ChooseMenu(*w.items.centrar);
  EXPECT_TRUE(w.items.estirar->Checked());
  EXPECT_FALSE(w.items.centrar->Checked());
  EXPECT_EQ(w.foto->Modes(), (PictureModes{.stretch = true, .proportional = true, .autoSize = true}));
  ui.ChooseMenu(*w.items.proporcional);
  ui.ChooseMenu(*w.items.tamanoAutomatico);
  EXPECT_EQ(w.foto->Modes(), (PictureModes{.stretch = true}));

  // An empty picture puts nothing on the clipboard; a shown one its own bytes.
  ui.ChooseMenu(*w.items.copiar);
  EXPECT_TRUE(ui.ClipboardHistory().empty());
  w.foto->SetData({0xFF, 0xD8, 0xFF});
  ui.ChooseMenu(*w.items.copiar);
  ASSERT_EQ(ui.ClipboardHistory().size(), 1u);
  EXPECT_EQ(ui.ClipboardHistory()[0].control, "imgFoto");
  EXPECT_EQ(ui.ClipboardHistory()[0].picture, (std::vector<std::uint8_t>{0xFF, 0xD8, 0xFF}));
  EXPECT_EQ(w.items.copiar->Shortcut(), "Ctrl+C");
}

struct KeysWindow : Form {
  explicit KeysWindow(std::string name) : Form(std::move(name)) {
    btnRefresh = Add<Button>("btnRefresh");
    btnRefresh->OnClick = [this] { ++refreshed; };
    edClave = Add<Edit>("edClave");
    Action1 = AddButtonKeys(*this, "Action1", "F5", *btnRefresh);
  }
  Button* btnRefresh;
  Edit* edClave;
  Action* Action1;
  int refreshed = 0;
};

TEST(FacesTest, KeysReachTheFocusedControlsMenuThenTheWindowsActionsThenTheTabInFront) {
  HeadlessBackend ui;
  PictureWindow w;
  w.Show();
  w.foto->SetData({1, 2, 3});
  auto* f5 = w.Add<Action>("actF5", "F5");
  int pressed = 0;
  f5->OnClick = [&] { ++pressed; };
  EXPECT_TRUE(ui.PressKeys(*w.foto, "ctrl+c"));  // spelled either way
  EXPECT_EQ(ui.ClipboardHistory().size(), 1u);
  EXPECT_TRUE(ui.PressKeys(*w.foto, "F5"));
  EXPECT_EQ(pressed, 1);
  EXPECT_FALSE(ui.PressKeys(*w.foto, "Ctrl+Z"));
  f5->SetEnabled(false);
  EXPECT_FALSE(ui.PressKeys(w, "F5"));
  EXPECT_EQ(pressed, 1);

  // A main window passes the keys to its child in front; the child's button gate holds.
  Form main("TfrmMain");
  main.Show();
  auto* area = main.Add<TabbedChildArea>("dxTabbedMDIManager");
  KeysWindow* first = area->Open(std::make_unique<KeysWindow>("TfraUno"));
  KeysWindow* second = area->Open(std::make_unique<KeysWindow>("TfraDos"));
  EXPECT_TRUE(ui.PressKeys(main, "F5"));
  EXPECT_EQ(second->refreshed, 1);
  EXPECT_EQ(first->refreshed, 0);
  area->BringToFront(*first);
  EXPECT_TRUE(ui.PressKeys(*first->edClave, "F5"));
  EXPECT_EQ(first->refreshed, 1);
  first->btnRefresh->SetEnabled(false);
  ui.PressKeys(main, "F5");
  EXPECT_EQ(first->refreshed, 1);
}

TEST(FacesTest, TextsPicturesAndBeepsAreRecordedInOrder) {
  HeadlessBackend ui;
  Chart chart("ChartIncidencias");
  CopyText("1|Juan");
  EXPECT_TRUE(OutputChart(chart, ChartTarget::Clipboard));
  Beep();
  Beep();
  ASSERT_EQ(ui.ClipboardHistory().size(), 2u);
  EXPECT_EQ(ui.ClipboardHistory()[0].text, "1|Juan");
  EXPECT_EQ(ui.ClipboardHistory()[1].control, "ChartIncidencias");
  EXPECT_TRUE(ui.ChartOutputs().empty());  // the clipboard is not a chart output of its own
  EXPECT_EQ(ui.BeepCount(), 2);
}

}  // namespace
}  // namespace marvek::ui
