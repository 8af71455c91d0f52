// Which URLs reach the platform, and the browser opener run without a shell.
#include "midp/url_requests.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace midp = brevanic::midp;

namespace {

TEST(UrlRequests, RoutesByScheme) {
  struct Case {
    const char* url;
    midp::UrlTarget target;
  } cases[] = {
      {"tel:+44123", midp::UrlTarget::kPhone},     {"http://a/", midp::UrlTarget::kBrowser},
      {"https://a/", midp::UrlTarget::kBrowser},   {"HTTP://a/", midp::UrlTarget::kNone},
      {"tel", midp::UrlTarget::kNone},             {"httpx://a", midp::UrlTarget::kNone},
      {"mailto:a@b", midp::UrlTarget::kNone},      {"", midp::UrlTarget::kNone},
      {"ScreenRotate:90", midp::UrlTarget::kNone},
  };
  for (const Case& c : cases) EXPECT_EQ(midp::urlTarget(c.url), c.target) << c.url;
}

TEST(UrlRequests, NoTelephonyAndNoOpenerAreRefusals) {
  EXPECT_EQ(midp::makePhoneCall("123"), -1);
  EXPECT_EQ(midp::notifyPlatform(10, "tel:123", "/bin/true"), 0);
  EXPECT_EQ(midp::notifyPlatform(10, "http://a/", nullptr), 0);
  EXPECT_EQ(midp::notifyPlatform(10, "http://a/", ""), 0);
  EXPECT_EQ(midp::notifyPlatform(10, "http://a/", "/nonexistent/opener"), 0);
  EXPECT_EQ(midp::notifyPlatform(15, "http://a/", "/bin/true"), 0);
  EXPECT_EQ(midp::notifyPlatform(10, "http://a/", "/bin/true"), 9);
}

// The URL reaches the opener as one argument, shell characters and all.
TEST(UrlRequests, OpenerGetsTheUrlAsOneArgument) {
  char dir[] = "/tmp/midp_opener_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string script = std::string(dir) + "/opener";
  const std::string out = std::string(dir) + "/argv";
  const std::string marker = std::string(dir) + "/injected";
  {
    std::ofstream s(script);
    s << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > " << out << "\n";
  }
  ASSERT_EQ(chmod(script.c_str(), 0700), 0);
  const std::string url = "http://a/?q=1;touch " + marker + "&b=$(id)";
  ASSERT_EQ(midp::launchBrowser(script, url), 0);
  std::string text;
  for (int i = 0; i < 500 && text.empty(); ++i) {
    usleep(10000);
    std::ifstream in(out);
    std::getline(in, text);
  }
  EXPECT_EQ(text, "1|" + url + "|");
  EXPECT_NE(access(marker.c_str(), F_OK), 0);
  std::remove(out.c_str());
  std::remove(script.c_str());
  rmdir(dir);
}

}  // namespace
