// Small text utilities shared by every program: trimming, case-insensitive
// comparison, UTF-8 decoding and the Windows-1252 code page that stored
// cipher texts and log lines use.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace marvek {

std::string Trim(std::string_view text);
std::string ToUpperAscii(std::string_view text);
std::string ToLowerAscii(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsWith(std::string_view text, std::string_view prefix);
std::vector<std::string> Split(std::string_view text, char separator);
// Digits only, after an optional leading "-", once trimmed.
bool IsWholeNumberText(std::string_view text);
// 'text' with every single quote doubled: an SQL string literal.
std::string QuotedLiteral(std::string_view text);

// UTF-8 to code points; invalid bytes decode as U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);
void AppendUtf8(std::string& out, char32_t cp);
std::size_t Utf8Length(std::string_view text);

// Windows-1252: characters outside the code page become '?', as the
// platform's conversion does.
std::string Utf8ToCp1252(std::string_view text);
std::string Cp1252ToUtf8(std::string_view bytes);

}  // namespace marvek
