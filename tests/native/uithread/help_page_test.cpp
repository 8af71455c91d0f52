// The help viewer's pages: the text an HTML page shows, and which page is read.
#include "uithread/help_page.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace brevanic::uithread {
namespace {

TEST(HelpPage, ShowsTheTextOfThePage) {
  const struct {
    const char* html;
    const char16_t* title;
    const char16_t* text;
  } cases[] = {
      {"<html><head><title>Keys</title></head><body><h1>Keys</h1><p>F1 and\n   F2 are\tsoft keys.</p>"
       "<p>Enter selects.</p></body></html>",
       u"Keys", u"Keys\n\nF1 and F2 are soft keys.\n\nEnter selects."},
      {"<ul><li>one<li>two</ul>", u"Help", u"one\ntwo"},
      {"a<br>b<BR/>c", u"Help", u"a\nb\nc"},
      {"&lt;&amp;&gt; &quot;x&quot; &#233;&#x20AC; &bogus; & x", u"Help",
       u"<&> \"x\" \u00e9\u20ac &bogus; & x"},
      {"<style>p { color: red }</style><script>x = 1;</script>seen", u"Help", u"seen"},
      {"caf\xc3\xa9 \xff!", u"Help", u"caf\u00e9 \ufffd!"},
      {"<p><p><p>a<p><p>b", u"Help", u"a\n\nb"},
      {"no end <b", u"Help", u"no end"},
  };
  for (const auto& c : cases) {
    const HelpPage page = helpPage(c.html);
    EXPECT_EQ(page.title, c.title) << c.html;
    EXPECT_EQ(page.text, c.text) << c.html;
  }
}

// The page of the language, else the English one, which is built in (a file of that name
// beside the executable is not read); it names the PC keys.
TEST(HelpPage, FallsBackToTheBuiltInEnglishPage) {
  char dir[] = "/tmp/help_page_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string english = std::string(dir) + "/Vorx-help.0409.htm";
  const std::string french = std::string(dir) + "/Vorx-help.040c.htm";
  std::ofstream(english) << "<title>Help</title>English";
  const std::optional<HelpPage> builtIn = readHelpPage(dir, "Vorx-help.040c.htm");
  ASSERT_TRUE(builtIn);
  EXPECT_EQ(builtIn->title, u"Help");
  for (std::u16string_view key : {u"Enter", u"F1", u"F2", u"F4"})
    EXPECT_NE(builtIn->text.find(key), std::u16string::npos);
  std::ofstream(french) << "<title>Aide</title>Fran&ccedil;ais";
  EXPECT_EQ(readHelpPage(dir, "Vorx-help.040c.htm")->title, u"Aide");
  std::remove(english.c_str());
  std::remove(french.c_str());
  rmdir(dir);
}

}  // namespace
}  // namespace brevanic::uithread
