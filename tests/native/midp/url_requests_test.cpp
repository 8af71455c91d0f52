// Which URLs reach the platform, and the browser opener run without a shell.
#include "midp/url_requests.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>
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

// A web URL the opener can take goes to the main window while one takes URLs (to start the
// opener there); one the opener cannot take is refused before any window sees it.
TEST(UrlRequests, AWindowTakesWebUrlsTheOpenerCanOpen) {
  std::vector<std::string> handed;
  midp::setUrlHandoff([&handed](const std::string& url) {
    handed.push_back(url);
    return true;
  });
  EXPECT_EQ(midp::notifyPlatform(10, "http://a/", "/nonexistent/opener"), 0);
  EXPECT_EQ(midp::notifyPlatform(10, "tel:123", "/bin/true"), 0);
  EXPECT_EQ(midp::notifyPlatform(10, "https://a/b", "/bin/true"), 9);
  midp::setUrlHandoff(nullptr);
  EXPECT_EQ(handed, std::vector<std::string>{"https://a/b"});
}

// The opener started by a script that records its arguments ("count|arg|arg|...").
class Opener : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(mkdtemp(dir_), nullptr);
    script_ = std::string(dir_) + "/opener";
    out_ = std::string(dir_) + "/argv";
    std::ofstream s(script_);
    s << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > " << out_ << "\n";
    s.close();
    ASSERT_EQ(chmod(script_.c_str(), 0700), 0);
  }
  void TearDown() override {
    std::remove(out_.c_str());
    std::remove(script_.c_str());
    std::remove((std::string(dir_) + "/injected").c_str());
    rmdir(dir_);
  }
  std::string arguments() {
    std::string text;
    for (int i = 0; i < 500 && text.empty(); ++i) {
      usleep(10000);
      std::ifstream in(out_);
      std::getline(in, text);
    }
    return text;
  }
  char dir_[32] = "/tmp/midp_opener_XXXXXX";
  std::string script_, out_;
};

// The URL reaches the opener as one argument, shell characters and all.
TEST_F(Opener, GetsTheUrlAsOneArgument) {
  const std::string marker = std::string(dir_) + "/injected";
  const std::string url = "http://a/?q=1;touch " + marker + "&b=$(id)";
  ASSERT_EQ(midp::launchBrowser(script_, url), 0);
  EXPECT_EQ(arguments(), "1|" + url + "|");
  EXPECT_NE(access(marker.c_str(), F_OK), 0);
}

// The browser opened on its own (the manager's Browser command) gets no argument.
TEST_F(Opener, OpensTheBrowserWithoutAnArgument) {
  EXPECT_TRUE(midp::browserAvailable(script_.c_str()));
  ASSERT_EQ(midp::openBrowser(script_), 0);
  EXPECT_EQ(arguments(), "0|");
  EXPECT_FALSE(midp::browserAvailable(nullptr));
  EXPECT_FALSE(midp::browserAvailable(""));
  EXPECT_FALSE(midp::browserAvailable(dir_));
  EXPECT_EQ(midp::openBrowser(""), -1);
}

}  // namespace
