#include "Tools.h"

#include <sys/stat.h>

#include <charconv>
#include <cstdio>
#include <fstream>

#include "Clock.h"
#include "Installation.h"
#include "Settings.h"
#include "Text.h"
#include "Version.h"

namespace marvek {
namespace {

std::u16string ToUtf16(const std::string& text) {
  std::u16string out;
  for (char32_t cp : DecodeUtf8(text)) {
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

// Unpaired surrogates are written as their own code point (the scrambled copy
// is never read back as text by the suite).
std::string FromUtf16(const std::u16string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    AppendUtf8(out, cp);
  }
  return out;
}

int Part(const std::string& text, std::size_t from1, std::size_t length, int fallback) {
  if (from1 - 1 >= text.size()) return fallback;
  return ToIntDef(text.substr(from1 - 1, length), fallback);
}


}  // namespace

std::string OfuscaTexto(const std::string& text, const std::string& table104) {
  std::u16string units = ToUtf16(Trim(text));
  const std::size_t offsets = table104.size() / 2;
  if (offsets == 0) return FromUtf16(units);
  for (std::size_t i = 0; i < units.size(); ++i) {
    const std::size_t k = i % offsets;
    const int offset = (table104[2 * k] - '0') * 10 + (table104[2 * k + 1] - '0');
    units[i] = static_cast<char16_t>(units[i] + offset);
  }
  return FromUtf16(units);
}

std::string OfuscaTexto(const std::string& text) {
  return OfuscaTexto(text, CurrentInstallation().scrambleTable);
}

double TextoANumero(const std::string& text) {
  const std::string trimmed = Trim(text);
  std::string kept;
  for (char c : trimmed)
    if (c == '-' || c == '.' || (c >= '0' && c <= '9')) kept += c;
  const bool negativeByParens = trimmed.find('(') != std::string::npos &&
                                trimmed.find(')') != std::string::npos &&
                                trimmed.find('-') == std::string::npos;
  if (negativeByParens) kept.insert(kept.begin(), '-');
  if (kept.empty()) return 0;
  double value = 0;
  const auto [end, ec] = std::from_chars(kept.data(), kept.data() + kept.size(), value);
  if (ec != std::errc() || end != kept.data() + kept.size()) return 0;
  return value;
}

std::string MinutosAHoras(std::int64_t minutes) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.2lld:%.2lld", static_cast<long long>(minutes / 60),
                static_cast<long long>(minutes % 60));
  return buf;
}

std::int64_t CuentaLineas(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) return 0;
  std::int64_t lines = 0;
  std::string line;
  while (std::getline(in, line)) ++lines;
  return lines;
}

std::int64_t TamanoArchivo(const std::string& fileName) {
  struct stat st{};
  if (::stat(fileName.c_str(), &st) != 0) return -1;
  return static_cast<std::int64_t>(st.st_size);
}

std::string RellenaIzquierda(const std::string& text, std::size_t length, char pad) {
  const std::size_t have = Utf8Length(text);
  if (have >= length) return text;
  return std::string(length - have, pad) + text;
}

std::string TraeVersion() { return std::string(" Ver ") + kMarvekVersion; }

std::optional<DateTime> FechaDMA(const std::string& text) {
  return DateTime::TryFromParts(Part(text, 7, 4, 1900), Part(text, 4, 2, 1), Part(text, 1, 2, 1),
                                Part(text, 12, 2, 1), Part(text, 15, 2, 1), Part(text, 18, 2, 1), 0);
}

std::optional<DateTime> FechaAMD(const std::string& text) {
  return DateTime::TryFromParts(Part(text, 1, 4, 1900), Part(text, 6, 2, 1), Part(text, 9, 2, 1),
                                Part(text, 12, 2, 1), Part(text, 15, 2, 1), Part(text, 18, 2, 1), 0);
}

DateTime TextoAFechaDMA(const std::string& text) { return FechaDMA(text).value_or(Now().AddDays(-1000)); }

DateTime TextoAFechaAMD(const std::string& text) { return FechaAMD(text).value_or(Now().AddDays(-1000)); }

std::string TraeHorarioZH(const std::string& zh, int day) {
  const std::string s = Trim(zh);
  if (s.size() < 56 || day < 1 || day > 7) return {};
  const std::size_t start = day == 7 ? 0 : static_cast<std::size_t>(day) * 8;
  const std::string b = s.substr(start, 8);
  return b.substr(0, 2) + ":" + b.substr(2, 2) + "-" + b.substr(4, 2) + ":" + b.substr(6, 2);
}

}  // namespace marvek
