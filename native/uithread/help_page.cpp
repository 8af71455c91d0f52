/*
 * Turns a help page's HTML into a title and plain text in a single pass. helpPage steps over tags,
 * decodes references and UTF-8 into code points, and feeds each one to one of two TextBuilders,
 * which fold white space and limit empty lines. readHelpPage finds the page's bytes and passes
 * them on. The decoding helpers share the position i and must move it forward whenever they
 * consume input, or the loop would not end.
 */
#include "uithread/help_page.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>

#include "platform/regular_file.h"
#include "system/builtin_files.h"

namespace brevanic::uithread {

namespace {

constexpr std::size_t kPageLimit = 256 * 1024;
constexpr const char* kEnglishPage = "Vorx-help.0409.htm";

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The tag's name, lower case, without a leading "/".
std::string tagName(std::string_view tag) {
  // A closing tag gives the same name as its opening one: "/p" and "p" both give "p". The name
  // ends at the first character that is not a letter or digit, so "br/" gives "br" and a comment's
  // "!--" gives an empty name.
  std::size_t i = tag.empty() || tag[0] != '/' ? 0 : 1;
  std::size_t end = i;
  while (end < tag.size() && std::isalnum(static_cast<unsigned char>(tag[end]))) ++end;
  return lower(tag.substr(i, end - i));
}

bool breaksLine(const std::string& name) {
  return name == "p" || name == "br" || name == "li" || name == "tr" || name == "div" ||
         (name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6');
}

void appendCodePoint(std::u16string& out, std::uint32_t c) {
  if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
  if (c < 0x10000) {
    out += static_cast<char16_t>(c);
  } else {
    // Splits the value into a surrogate pair: U+1F600 leaves 0xF600, whose upper bits 0x3D give
    // 0xD83D and lower bits 0x200 give 0xDE00.
    c -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (c >> 10));
    out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
  }
}

// Decodes one UTF-8 sequence at `i` (advanced past it); U+FFFD for a bad one.
std::uint32_t nextCodePoint(std::string_view s, std::size_t& i) {
  const auto b = static_cast<unsigned char>(s[i++]);
  if (b < 0x80) return b;
  int more = b >= 0xF0 && b < 0xF5 ? 3 : b >= 0xE0 ? 2 : b >= 0xC2 && b < 0xE0 ? 1 : -1;
  if (more < 0) return 0xFFFD;
  // The mask drops the length bits of the first byte. For 0xC3 0xA9, more is 1 and the mask 0x1F,
  // leaving 3; the loop then makes (3 << 6) | 0x29 = 0xE9.
  std::uint32_t c = b & (0x3F >> more);
  for (int k = 0; k < more; ++k) {
    // The byte that fails to continue the sequence is not consumed, so a "<" after a cut-off
    // character still opens a tag.
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
    c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return c;
}

// A character reference at `i` (on the "&"), advanced past it; none when it is not one.
std::optional<std::uint32_t> reference(std::string_view s, std::size_t& i) {
  const std::size_t semicolon = s.find(';', i);
  // A semicolon further than 10 characters away belongs to the text, not to a reference; i stays
  // put on each failure.
  if (semicolon == std::string_view::npos || semicolon - i > 10) return std::nullopt;
  const std::string name = lower(s.substr(i + 1, semicolon - i - 1));
  std::uint32_t c = 0;
  // nbsp becomes an ordinary space and so is folded with its neighbours.
  if (name == "amp") c = '&';
  else if (name == "lt") c = '<';
  else if (name == "gt") c = '>';
  else if (name == "quot") c = '"';
  else if (name == "nbsp") c = ' ';
  else if (name.size() > 1 && name[0] == '#') {
    const bool hex = name[1] == 'x';
    const std::string digits = name.substr(hex ? 2 : 1);
    if (digits.empty()) return std::nullopt;
    char* end = nullptr;
    const unsigned long value = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
    // Digits must run to the end: "&#65;" gives 65 and "&#x41;" the same, while "&#65z;" is no
    // reference.
    if (*end != '\0') return std::nullopt;
    c = value > 0x10FFFF ? 0xFFFD : static_cast<std::uint32_t>(value);
  } else {
    return std::nullopt;
  }
  i = semicolon + 1;
  return c;
}

// Collects text: white space folded, line ends kept (never more than one empty line).
class TextBuilder {
 public:
  void character(std::uint32_t c) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      // Only noted here and written before the next visible character, so spaces at the start or
      // end of a line vanish.
      space_ = true;
      return;
    }
    if (space_ && !text_.empty() && text_.back() != u'\n') text_ += u' ';
    space_ = false;
    appendCodePoint(text_, c);
  }
  void lineEnd() {
    space_ = false;
    if (text_.empty()) return;
    // Two line feeds at the end already make one empty line, so further ones are dropped.
    if (text_.size() >= 2 && text_[text_.size() - 1] == u'\n' && text_[text_.size() - 2] == u'\n')
      return;
    text_ += u'\n';
  }
  std::u16string take() {
    while (!text_.empty() && text_.back() == u'\n') text_.pop_back();
    return std::move(text_);
  }

 private:
  std::u16string text_;
  bool space_ = false;
};

}  // namespace

HelpPage helpPage(std::string_view html) {
  TextBuilder body;
  TextBuilder title;
  bool inTitle = false;
  bool skipping = false;  // inside <script> or <style>
  std::size_t i = 0;
  while (i < html.size()) {
    if (html[i] == '<') {
      std::size_t end = html.find('>', i);
      // An unclosed tag swallows the rest of the page; i then lies one past the end, which the
      // loop condition allows for.
      if (end == std::string_view::npos) end = html.size();
      const std::string_view tag = html.substr(i + 1, end - i - 1);
      const std::string name = tagName(tag);
      const bool closing = !tag.empty() && tag[0] == '/';
      if (name == "title") inTitle = !closing;
      if (name == "script" || name == "style") skipping = !closing;
      if (breaksLine(name)) {
        body.lineEnd();
        // A second line end leaves an empty line around paragraphs and headings. Testing the first
        // letter is enough, since breaksLine lets only h1 to h6 through.
        if (name == "p" || name[0] == 'h') body.lineEnd();
      }
      i = end + 1;
      continue;
    }
    std::uint32_t c;
    if (html[i] == '&') {
      std::optional<std::uint32_t> r = reference(html, i);
      if (r) {
        c = *r;
      } else {
        // Not a reference, so the ampersand stands for itself and only it is consumed.
        c = '&';
        ++i;
      }
    } else {
      c = nextCodePoint(html, i);
    }
    // Skipped after decoding, so that i has already moved past the character.
    if (skipping) continue;
    (inTitle ? title : body).character(c);
  }
  HelpPage page{title.take(), body.take()};
  if (page.title.empty()) page.title = u"Help";
  return page;
}

std::optional<HelpPage> readHelpPage(const std::string& folder, const std::string& name) {
  // Both sources are tried for the asked name before English, so a translated page in the folder
  // wins over the built-in English one.
  for (const std::string& file : {name, std::string(kEnglishPage)}) {
    if (const std::optional<std::string_view> builtIn = system::builtinFile(file))
      return helpPage(*builtIn);
    const std::optional<std::string> html = platform::read_regular_file(folder + "/" + file, kPageLimit);
    if (html) return helpPage(*html);
  }
  return std::nullopt;
}

}  // namespace brevanic::uithread
