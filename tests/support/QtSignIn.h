// Signing in through the real login window on the offscreen platform, for
// the Qt tests that start from the sign-in (they link the sign-in library).
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <string>

#include "SignInSession.h"
#include "support/QtWidgets.h"

namespace marvek::test {

// Closes the modal window up when its time runs out, for as long as it
// lives: a box that nobody answers must fail the test, not hang it.
class ModalGuard {
 public:
  explicit ModalGuard(int milliseconds = 20000) {
    QObject::connect(&timer_, &QTimer::timeout, [] {
      if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    timer_.start(milliseconds);
  }
  void Stop() { timer_.stop(); }

 private:
  QTimer timer_;
};

// Types the password into the login window the session opens and accepts
// it; true when the session signed in.
inline bool SignInWithPassword(SignInSession& session, const std::string& password) {
  QTimer::singleShot(0, [password] {
    if (auto* edit = Widget<QLineEdit>("edPassword")) {
      edit->setText(QString::fromStdString(password));
      emit edit->textEdited(edit->text());
    }
    if (auto* accept = Widget<QAbstractButton>("btnAceptar")) accept->click();
  });
  return session.RunLogin();
}

}  // namespace marvek::test
