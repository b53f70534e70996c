// The login channel: only a pipe handed over by the main program is read as one.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include "LoginChannel.h"
#include "support/TempDir.h"

namespace marvek {
namespace {

TEST(LoginChannel, OnlyAPipeCarriesTheLogin) {
  const std::string bytes = EncodeLoginSecret({"operador", "clave"});
  int fds[2] = {-1, -1};
  ASSERT_EQ(::pipe(fds), 0);
  ASSERT_EQ(::write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  ::close(fds[1]);
  const auto secret = ReadLoginChannel(fds[0]);
  ASSERT_TRUE(secret.has_value());
  EXPECT_EQ(secret->login, "operador");
  EXPECT_EQ(secret->password, "clave");

  // A file some other code left open at that number holds no login, whatever its bytes.
  test::TempDir dir;
  dir.Write("otro", bytes);
  const int file = ::open(dir.File("otro").c_str(), O_RDONLY);
  ASSERT_GE(file, 0);
  EXPECT_FALSE(ReadLoginChannel(file).has_value());
  ::close(file);
  EXPECT_FALSE(ReadLoginChannel(fds[0]).has_value());  // closed by the read
}

}  // namespace
}  // namespace marvek
