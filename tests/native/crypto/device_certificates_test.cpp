// The device's certificate stores read from PEM folders: the blocks of a text (Base64 cases
// from RFC 4648), and a folder's ".pem" files in name order with links followed and every
// other file passed over; a named pipe is refused without waiting (an alarm ends a hang).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "crypto/device_certificates.h"
#include "support/temp_dir.h"

namespace brevanic::crypto {
namespace {

namespace fs = std::filesystem;

std::string block(const std::string& body) {
  return "-----BEGIN CERTIFICATE-----\r\n" + body + "\r\n-----END CERTIFICATE-----\n";
}

std::vector<std::string> texts(const std::vector<Encoding>& found) {
  std::vector<std::string> out;
  for (const Encoding& der : found) out.emplace_back(der.begin(), der.end());
  return out;
}

TEST(PemCertificatesTest, BlocksOfAText) {
  const struct {
    const char* what;
    std::string text;
    std::vector<std::string> expected;
  } cases[] = {
      {"padding none, one, two", block("Zm9vYmFy") + block("Zm9vYmE=") + block("Zm9vYg=="),
       {"foobar", "fooba", "foob"}},
      {"lines broken and indented", "subject=x\n" + block("Zm9v\n  YmFy\n"), {"foobar"}},
      {"a foreign character passes that block over", block("Zm9v*mFy") + block("Zm9v"),
       {"foo"}},
      {"a cut group", block("Zm9vYmF"), {}},
      {"data after the padding", block("Zm9vYg==YmFy"), {}},
      {"padding inside", block("Zm=vYmFy"), {}},
      {"an empty body", block(""), {}},
      {"no end line", "-----BEGIN CERTIFICATE-----\nZm9v\n", {}},
      {"other kinds of block", "-----BEGIN PRIVATE KEY-----\nZm9v\n-----END PRIVATE KEY-----\n",
       {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(texts(pemCertificates(c.text)), c.expected) << c.what;
  }
}

class PemFolderTest : public ::testing::Test {
 protected:
  void SetUp() override { alarm(60); }
  void TearDown() override { alarm(0); }
  void write(const std::string& name, const std::string& text) {
    std::ofstream(temp.path() / name, std::ios::binary) << text;
  }
  brevanic::testing::TempDir temp;
};

TEST_F(PemFolderTest, PemFilesInNameOrder) {
  fs::create_directory(temp.path() / "elsewhere");
  std::ofstream(temp.path() / "elsewhere" / "linked.crt") << block("bGlua2Vk");
  write("b.pem", block("Yg==") + block("YmI="));
  write("a.pem", block("YQ=="));
  write("bundle.crt", block("Y3J0"));
  write("1234abcd.0", block("aGFzaA=="));
  write(".hidden.pem", block("aGlkZGVu"));
  fs::create_symlink(temp.path() / "elsewhere" / "linked.crt", temp.path() / "c.pem");
  fs::create_symlink(temp.path() / "missing.crt", temp.path() / "d.pem");
  ASSERT_EQ(mkfifo((temp.path() / "e.pem").c_str(), 0600), 0);
  fs::create_directory(temp.path() / "f.pem");
  EXPECT_EQ(texts(folderCertificates(temp.path().string())),
            (std::vector<std::string>{"a", "b", "bb", "linked"}));
}

TEST_F(PemFolderTest, StoresRootThenMy) {
  fs::create_directory(temp.path() / "root");
  fs::create_directory(temp.path() / "my");
  write("root/r.pem", block("cm9vdA=="));
  write("my/m.pem", block("bXk="));
  DeviceStores stores;
  stores.open((temp.path() / "root").string(), (temp.path() / "my").string());
  Encoding der;
  std::vector<std::string> got;
  for (bool first = true; stores.next(first, der); first = false) {
    got.emplace_back(der.begin(), der.end());
  }
  EXPECT_EQ(got, (std::vector<std::string>{"root", "my"}));
  ASSERT_TRUE(stores.next(true, der)) << "first starts over";
  EXPECT_EQ(std::string(der.begin(), der.end()), "root");
  stores.close();
  EXPECT_FALSE(stores.next(true, der));

  stores.open("", (temp.path() / "missing").string());
  EXPECT_FALSE(stores.next(true, der)) << "no folder and a missing one are empty stores";
}

}  // namespace
}  // namespace brevanic::crypto
