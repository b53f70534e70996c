#include "LoginChannel.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace marvek {

std::string EncodeLoginSecret(const LoginSecret& secret) {
  std::string data = secret.login;
  data += '\0';
  data += secret.password;
  data += '\0';
  return data;
}

std::optional<LoginSecret> ReadLoginChannel(int fd) {
  // The main program hands the login over a pipe; any other file left open at that number is no channel.
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISFIFO(st.st_mode)) return std::nullopt;
  std::string data;
  char buf[256];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    data.append(buf, static_cast<std::size_t>(n));
    if (data.size() > 4096) break;  // a login is never this long
  }
  ::close(fd);
  const std::size_t first = data.find('\0');
  const std::size_t second = first == std::string::npos ? first : data.find('\0', first + 1);
  std::optional<LoginSecret> secret;
  if (second != std::string::npos) secret = LoginSecret{data.substr(0, first), data.substr(first + 1, second - first - 1)};
  std::fill(data.begin(), data.end(), '\0');
  return secret;
}

}  // namespace marvek
