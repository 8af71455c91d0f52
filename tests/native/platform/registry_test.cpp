// The registry file: keys made on demand, values enumerated in order, rewrites that are
// atomic and keep what the file held.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "support/temp_dir.h"

namespace brevanic::platform {
namespace {

namespace fs = std::filesystem;

// Ends in a backslash on purpose: the header written to the file lacks it, so each test that
// passes this key also covers the trimming.
constexpr const char* kKey = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Apps\\Brevanic Java\\Properties\\";

// Binary mode keeps line ends as they are, so the comparisons below are byte for byte.
std::string contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class RegistryTest : public ::testing::Test {
 protected:
  brevanic::testing::TempDir temp;
  // Declared after temp because its initializer calls temp.path(), and members are built in
  // declaration order. No file exists at that path until a test writes one or create_key makes it.
  Registry registry{temp.path() / "registry.reg"};
};

TEST_F(RegistryTest, MissingKeyIsCreatedOnceAndHasNoValues) {
  bool existed = true;
  // The result is a std::error_code, which converts to true on failure, so ASSERT_FALSE means the
  // call succeeded.
  ASSERT_FALSE(registry.create_key(kKey, existed));
  EXPECT_FALSE(existed);
  EXPECT_EQ(contents(registry.file()),
            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Apps\\Brevanic Java\\Properties]\n");

  ASSERT_FALSE(registry.create_key("hkey_local_machine\\software\\apps\\BREVANIC JAVA\\properties",
                                   existed));
  EXPECT_TRUE(existed) << "key paths ignore case and a trailing backslash";
  // Starts with one stale entry, so an empty result proves that values() clears what the caller
  // passed in.
  std::vector<RegistryValue> values(1);
  values[0].name = "stale";
  ASSERT_FALSE(registry.values(kKey, values));
  EXPECT_TRUE(values.empty());
}

TEST_F(RegistryTest, ValuesComeInFileOrderWithTheirTypesAndEscapes) {
  // The first line ends in CRLF and the rest in LF, and another key holds the same value name, so
  // a lookup that ignored the key would return "/elsewhere/".
  temp.write("registry.reg",
             "; made by hand\r\n"
             "[HKEY_LOCAL_MACHINE\\Other]\n"
             "\"File.rootdir\"=\"/elsewhere/\"\n"
             "\n"
             "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Apps\\Brevanic Java\\Properties]\n"
             "\"File.rootdir\"=\"/Storage/\"\n"
             "\"Count\"=dword:0000002A\n"
             "\"quote \\\"and\\\" back\\\\slash\"=\"line\\nend\"\n"
             "\"\"=\"empty name\"\n");
  std::vector<RegistryValue> values;
  ASSERT_FALSE(registry.values(kKey, values));
  ASSERT_EQ(values.size(), 4u);
  EXPECT_EQ(values[0].name, "File.rootdir");
  EXPECT_EQ(values[0].text, "/Storage/");
  EXPECT_EQ(values[1].type, RegistryValue::Type::dword);
  // The dword digits are hexadecimal: 2A is 2 * 16 + 10 = 42.
  EXPECT_EQ(values[1].number, 42u);
  EXPECT_EQ(values[2].name, "quote \"and\" back\\slash");
  EXPECT_EQ(values[2].text, "line\nend");
  EXPECT_EQ(values[3].name, "");

  // A missing key is no error; it gives an empty list, here replacing the four entries read
  // before.
  EXPECT_FALSE(registry.values("HKEY_LOCAL_MACHINE\\Missing", values));
  EXPECT_TRUE(values.empty());
}

TEST_F(RegistryTest, CreateKeyGivesAnExistingKeysValuesFromTheSameRead) {
  // The key twice, a value of another key between, and a key made new: what values() gives.
  temp.write("registry.reg",
             "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Apps\\Brevanic Java\\Properties]\n"
             "\"a\"=\"1\"\n"
             "[HKEY_LOCAL_MACHINE\\Other]\n"
             "\"other\"=\"x\"\n"
             "[hkey_local_machine\\software\\apps\\brevanic java\\properties\\]\n"
             "\"b\"=dword:00000002\n");
  bool existed = false;
  // One entry is put in made beforehand, so the size check below fails if create_key appends
  // instead of replacing.
  std::vector<RegistryValue> made(1), read;
  ASSERT_FALSE(registry.create_key(kKey, existed, &made));
  EXPECT_TRUE(existed);
  ASSERT_FALSE(registry.values(kKey, read));
  ASSERT_EQ(made.size(), 2u);
  ASSERT_EQ(read.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(made[i].name, read[i].name);
    EXPECT_EQ(made[i].type, read[i].type);
    EXPECT_EQ(made[i].text, read[i].text);
    EXPECT_EQ(made[i].number, read[i].number);
  }

  // made still holds the two values of the previous call, and a newly made key must empty it.
  ASSERT_FALSE(registry.create_key("HKEY_LOCAL_MACHINE\\New", existed, &made));
  EXPECT_FALSE(existed);
  EXPECT_TRUE(made.empty());

  temp.write("registry.reg", "[HKEY_LOCAL_MACHINE\\Other]\n\"a\"=\"1\"\n\"b\"=\"unterminated\n");
  made.assign(1, RegistryValue{});
  EXPECT_TRUE(registry.create_key("HKEY_LOCAL_MACHINE\\Other", existed, &made));
  EXPECT_TRUE(made.empty()) << "a file that does not parse gives no values";
}

TEST_F(RegistryTest, CreatingAKeyKeepsEverythingTheFileHeld) {
  const std::string original =
      "; comment\n[HKEY_LOCAL_MACHINE\\Other]\n\"a\"=\"b\"";  // no final line end
  temp.write("registry.reg", original);
  bool existed = true;
  ASSERT_FALSE(registry.create_key(kKey, existed));
  EXPECT_FALSE(existed);
  // The added line end comes first; without it the new header would run on from the last value's
  // line and spoil both.
  EXPECT_EQ(contents(registry.file()),
            original + "\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Apps\\Brevanic Java\\Properties]\n");
}

TEST_F(RegistryTest, RewriteReplacesTheFileWholeOrNotAtAll) {
  temp.write("registry.reg", "[HKEY_LOCAL_MACHINE\\Other]\n");
  struct stat before;
  ASSERT_EQ(stat(registry.file().c_str(), &before), 0);
  // A reader that opened the old file goes on reading the old text.
  std::ifstream reader(registry.file());

  bool existed;
  ASSERT_FALSE(registry.create_key(kKey, existed));
  struct stat after;
  ASSERT_EQ(stat(registry.file().c_str(), &after), 0);
  // The open reader keeps the old inode in use, so the new file cannot be given the same number by
  // chance.
  EXPECT_NE(before.st_ino, after.st_ino) << "a new file was renamed into place";
  std::string line;
  std::getline(reader, line);
  EXPECT_EQ(line, "[HKEY_LOCAL_MACHINE\\Other]");
  // The old text has one line; a header appended in place would show up here as a second.
  EXPECT_FALSE(std::getline(reader, line));
  EXPECT_FALSE(fs::exists(temp.path() / "registry.reg.tmp"));

  // When the new file cannot be written, the old one stays as it was.
  fs::create_directory(temp.path() / "registry.reg.tmp");
  // The folder just made occupies the temporary file's name, so it cannot be opened for writing.
  const std::string kept = contents(registry.file());
  EXPECT_TRUE(registry.create_key("HKEY_LOCAL_MACHINE\\Third", existed));
  EXPECT_EQ(contents(registry.file()), kept);
}

TEST_F(RegistryTest, MalformedFilesAndKeysAreRefused) {
  const struct {
    const char* text;
    int line;
  } cases[] = {
      {"[HKEY_LOCAL_MACHINE\\A]\n\"a\"=\"unterminated\n", 2},
      {"\"value\"=\"before any key\"\n", 1},
      {"[HKEY_LOCAL_MACHINE\\A]\n\"a\"=dword:12\n", 2},
      {"[HKEY_LOCAL_MACHINE\\A]\n\"a\"=\"b\\q\"\n", 2},
      {"[HKEY_LOCAL_MACHINE\\A\n", 1},
      {"[HKEY_LOCAL_MACHINE\\A]\n\n\"a\"=\"b\" trailing\n", 3},
  };
  for (const auto& c : cases) {
    temp.write("registry.reg", c.text);
    std::vector<RegistryValue> values;
    EXPECT_EQ(registry.values("HKEY_LOCAL_MACHINE\\A", values),
              std::make_error_code(std::errc::illegal_byte_sequence))
        << c.text;
    // Checked before create_key below reads the file again, so the number comes from values().
    EXPECT_EQ(registry.bad_line(), c.line) << c.text;
    bool existed;
    EXPECT_TRUE(registry.create_key(kKey, existed)) << c.text;
    EXPECT_EQ(contents(registry.file()), c.text) << "a file that does not parse is not rewritten";
  }
  bool existed;
  // The file still holds the last malformed case, yet the error is invalid_argument: the key is
  // judged before the file's text. A line end in a key would split its header over two lines.
  EXPECT_EQ(registry.create_key("A\nB", existed), std::make_error_code(std::errc::invalid_argument));
  // Without its trailing backslash this key is empty.
  EXPECT_EQ(registry.create_key("\\", existed), std::make_error_code(std::errc::invalid_argument));
}

}  // namespace
}  // namespace brevanic::platform
