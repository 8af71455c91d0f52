// The help viewer's pages: HTML files beside the executable, one per UI language
// ("Vorx-help.<language>.htm"), shown as their title and plain text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brevanic::uithread {

struct HelpPage {
  std::u16string title;  // the <title>, or "Help" without one
  std::u16string text;   // the body's text, one line per paragraph, heading or list item
};

// The page as the viewer shows it: tags dropped (p, br, h1-h6, li, tr and div end a line),
// the five named character references and numeric ones decoded, runs of white space one
// space, at most one empty line between paragraphs. The page is UTF-8; a byte sequence
// that is not becomes U+FFFD.
HelpPage helpPage(std::string_view html);

// The page `name` built into the executable, else the one of `folder`; the English page
// (0409) when neither is there; none when nothing can be read. `name` is a plain file name the program makes, never a path.
std::optional<HelpPage> readHelpPage(const std::string& folder, const std::string& name);

}  // namespace brevanic::uithread
