/*
 * Loads one language's texts from a file into a map and answers lookups by resource id. load
 * builds the path, reads the file and hands its contents to parse, which walks the lines, undoes
 * the escapes, converts each text to UTF-16 and stores it. Loading is all or nothing: the first
 * bad line abandons the library being built, so a caller gets a complete one or none.
 */
#include "system/text_library.h"

#include <charconv>

#include "platform/regular_file.h"
#include "system/text_conversion.h"

namespace brevanic::system {
namespace {

// Far above any language's texts (some tens of KB).
constexpr std::size_t kLargestFile = 16 << 20;

std::optional<std::string> unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (++i == text.size()) return std::nullopt;
    switch (text[i]) {
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case '\\': out += '\\'; break;
      default: return std::nullopt;
    }
  }
  return out;
}

}  // namespace

std::string TextLibrary::fileName(int languageId) {
  // "vorx.exe.<language in four lower-case hex digits>.mui", without the C library's
  // formatting, which nothing else runs at start-up.
  std::string name = "vorx.exe.0000.mui";
  const unsigned id = static_cast<unsigned>(languageId) & 0xFFFF;
  // The lowest digit goes to index 12 and each higher one a place further left: 0x0409 writes 9,
  // 0, 4, 0 at 12, 11, 10 and 9.
  for (int i = 0; i < 4; ++i) name[12 - i] = "0123456789abcdef"[(id >> (4 * i)) & 0xF];
  return name;
}

std::optional<TextLibrary> TextLibrary::load(const std::string& directory, int languageId) {
  const std::optional<std::string> contents =
      platform::read_regular_file(directory + "/" + fileName(languageId), kLargestFile);
  if (!contents) return std::nullopt;
  return parse(*contents);
}

std::optional<TextLibrary> TextLibrary::parse(std::string_view contents) {
  TextLibrary library;
  while (!contents.empty()) {
    const size_t end = contents.find('\n');
    std::string_view line = contents.substr(0, end);
    // Cut off before the line is examined, so that a continue below still moves on.
    contents = end == std::string_view::npos ? std::string_view() : contents.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;

    const size_t tab = line.find('\t');
    if (tab == std::string_view::npos) return std::nullopt;
    int id = 0;
    const auto [idEnd, error] = std::from_chars(line.data(), line.data() + tab, id);
    // The number must fill the whole stretch before the tab: "12 " stops at the space and fails,
    // as does an id too large for int.
    if (error != std::errc() || idEnd != line.data() + tab || tab == 0) return std::nullopt;
    const std::optional<std::string> bytes = unescape(line.substr(tab + 1));
    if (!bytes) return std::nullopt;
    std::optional<std::u16string> text = utf8ToUtf16Exact(*bytes);
    if (!text) return std::nullopt;
    // emplace keeps the first entry and reports false for a repeated id.
    if (!library.texts_.emplace(id, std::move(*text)).second) return std::nullopt;
  }
  return library;
}

std::optional<std::u16string_view> TextLibrary::find(int resourceId) const {
  const auto found = texts_.find(resourceId);
  if (found == texts_.end()) return std::nullopt;
  // The view points into the map's string, so it must not outlive the library.
  return std::u16string_view(found->second);
}

}  // namespace brevanic::system
