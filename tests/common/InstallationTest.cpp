#include <gtest/gtest.h>

#include "Installation.h"
#include "support/TempDir.h"

using namespace marvek;
using marvek::test::TempDir;

TEST(Installation, GeneratedValuesSaveAndLoadBack) {
  TempDir dir;
  const Installation a = Installation::Generate();
  const Installation b = Installation::Generate();
  EXPECT_NE(a.defaultDbPassword, b.defaultDbPassword);
  a.Save(dir.File("Instalacion.ini"));
  const Installation c = Installation::Load(dir.File("Instalacion.ini"));
  EXPECT_EQ(c.passwordPassphrase, a.passwordPassphrase);
  EXPECT_EQ(c.rightsPassphrase, a.rightsPassphrase);
  EXPECT_EQ(c.defaultDbPassword, a.defaultDbPassword);
  EXPECT_EQ(c.scrambleTable, a.scrambleTable);
  EXPECT_EQ(c.supremaArgument, a.supremaArgument);
}

TEST(Installation, MissingOrMalformedFileIsAClearError) {
  TempDir dir;
  EXPECT_THROW(Installation::Load(dir.File("Instalacion.ini")), InstallationError);
  Installation bad = Installation::Generate();
  bad.passwordPassphrase = "XYZ";
  bad.Save(dir.File("Instalacion.ini"));
  try {
    Installation::Load(dir.File("Instalacion.ini"));
    FAIL();
  } catch (const InstallationError& e) {
    EXPECT_NE(std::string(e.what()).find("ClavePasswords"), std::string::npos);
  }
}

// A file made before the query login's password existed still loads, and the
// folder preparation adds a fresh password to it, once.
TEST(Installation, AnOlderFileGetsTheQueryLoginPasswordAdded) {
  TempDir dir;
  const std::string path = dir.File("Instalacion.ini");
  Installation older = Installation::Generate();
  ASSERT_FALSE(older.queryLoginPassword.empty());
  EXPECT_NE(older.queryLoginPassword, Installation::Generate().queryLoginPassword);
  older.queryLoginPassword.clear();
  older.Save(path);
  EXPECT_EQ(Installation::Load(path).queryLoginPassword, "");

  EXPECT_TRUE(Installation::AddMissingValues(path));
  const Installation added = Installation::Load(path);
  EXPECT_GE(added.queryLoginPassword.size(), 16u);
  EXPECT_EQ(added.defaultDbPassword, older.defaultDbPassword);
  EXPECT_FALSE(Installation::AddMissingValues(path));
  EXPECT_EQ(Installation::Load(path).queryLoginPassword, added.queryLoginPassword);
}
