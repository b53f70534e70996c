// What the sign-in tests share: a program folder with its settings file and
// profile store, a seeded database on the test server, an operator login
// created on the server with the suite's role, and a host that records every
// box, question and request of the logic in order.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <soci/soci.h>

#include "DateTime.h"
#include "MainState.h"
#include "Navigation.h"
#include "PasswordLogic.h"
#include "SignInHost.h"
#include "support/SeededDatabase.h"
#include "support/TempDir.h"
#include "support/TestServer.h"

namespace marvek::test {

class RecordingHost : public SignInHost {
public:
  void Error(const std::string& title, const std::string& text) override { events.push_back("error:" + title + ":" + text); }
  void Information(const std::string& title, const std::string& text) override {
    events.push_back("info:" + title + ":" + text);
  }
  bool AskYesNo(const std::string&, const std::string& text) override {
    events.push_back("ask:" + text);
    const bool yes = !answers.empty() && answers.front();
    if (!answers.empty()) answers.pop_front();
    return yes;
  }
  void EndProgram() override { events.push_back("end"); }
  void SetStatusPanel(int panel, const std::string& text) override { panels[panel] = text; }
  void ApplyVisibility(const Visibility& v) override { visibility = v; }
  void ShowBrandTab(int marca) override { brandTab = marca; }
  void SetCaption(const std::string& c) override { captions.push_back(c); }
  void ShowBrandDialog() override;

  int Count(const std::string& prefix) const;
  bool Ended() const { return Count("end") > 0; }
  std::vector<std::string> Boxes() const;

  std::vector<std::string> events;
  std::deque<bool> answers;
  std::map<int, std::string> panels;
  Visibility visibility;
  std::vector<std::string> captions;
  int brandTab = -99;
  int brandAnswer = 0;  // what the brand question writes
};

// An operator login of the test server, dropped afterwards.
class OperatorLogin {
public:
  explicit OperatorLogin(soci::session& admin);
  ~OperatorLogin();
  OperatorLogin(const OperatorLogin&) = delete;
  OperatorLogin& operator=(const OperatorLogin&) = delete;

  const std::string& Login() const { return login_; }
  const std::string& Password() const { return password_; }
  // Its UsuariosSistema row with a rights string and a department scope.
  void AddSystemUser(soci::session& db, const std::string& rights, int departamento) const;

private:
  soci::session& admin_;
  std::string login_;
  std::string password_;
};

class SignInTest : public ::testing::Test {
protected:
  // With a moment, the clock stays there for the whole test and the seed is of its day.
  explicit SignInTest(std::optional<DateTime> moment = std::nullopt);
  ~SignInTest() override;

  // Fills the login fields for the test server and signs in.
  PasswordLogic::Outcome SignIn(const std::string& login, const std::string& password);
  std::unique_ptr<PasswordLogic> MakeDialog();
  std::unique_ptr<soci::session> Admin() const { return db_->Open(); }
  const ConnectionParams& Db() const { return db_->Params(); }
  std::string AdminPassword() const { return db_->Params().password; }

  TempDir dir_;
  std::unique_ptr<SeededDatabase> db_;
  RecordingHost host_;
  MainState state_{host_};
};

std::string RandomText(std::size_t length);

// The custom queries' login of the database admin is attached to, on the test
// server with the read-only role and a fresh password, made this process's
// installation's. It goes with the database (DropTestDatabase).
void UseQueryLogin(soci::session& admin);

}  // namespace marvek::test
