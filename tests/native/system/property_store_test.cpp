/*
 * Checks the store that maps property names to C strings. A lookup prefers the newest record for a
 * key and then a built-in default, while recorded leaves the defaults out. Setting a key adds a
 * record and keeps the older ones, so pointers handed out earlier stay valid. The last test uses
 * the process-wide store behind the OPL_os functions.
 */
#include "system/property_store.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace brevanic::system {
namespace {

TEST(PropertyStore, DefaultsAnswerUntilARecordHidesThem) {
  PropertyStore store;
  const std::pair<const char*, const char*> defaults[] = {
      {"file.separator", "\\"},          {"File.basedir", "/Windows/appdb/"},
      {"File.rootdir", "/Windows/"},
      {"File.localroots", "/"},          {"microedition.platform", "Vorx"},
      {"com.vorx.imagebufferlimit", "2M"},
  };
  for (const auto& [key, value] : defaults) {
    ASSERT_NE(store.get(key), nullptr) << key;
    EXPECT_STREQ(store.get(key), value) << key;
  }
  EXPECT_EQ(store.get("microedition.locale"), nullptr);
  EXPECT_EQ(store.get("file.Separator"), nullptr) << "keys compare exactly";

  store.set("microedition.platform", "Other");
  EXPECT_STREQ(store.get("microedition.platform"), "Other");
}

TEST(PropertyStore, RecordedAnswersOnlyWhatWasSet) {
  PropertyStore store;
  EXPECT_EQ(store.recorded("microedition.platform"), nullptr);
  EXPECT_EQ(store.recorded("file.separator"), nullptr);
  store.set("file.separator", "/");
  store.set("file.separator", "|");
  EXPECT_STREQ(store.recorded("file.separator"), "|");
  // A key that is only the beginning of a recorded one must not match it.
  EXPECT_EQ(store.recorded("file.separato"), nullptr);
}

TEST(PropertyStore, NewestRecordWinsAndOlderValuesStayValid) {
  PropertyStore store;
  const char* registry = store.set("File.rootdir", "/registry/");
  const char* commandLine = store.set("File.rootdir", "/command-line/");
  EXPECT_STREQ(store.get("File.rootdir"), "/command-line/");
  // Compares pointers, not text: get hands out the same stored string that set returned.
  EXPECT_EQ(store.get("File.rootdir"), commandLine);
  EXPECT_STREQ(registry, "/registry/");

  // One key is shorter and one longer than File.rootdir, and both are newer, so a lookup that
  // compared only a prefix would return the wrong value.
  store.set("File.root", "prefix");
  store.set("File.rootdirx", "longer");
  EXPECT_STREQ(store.get("File.rootdir"), "/command-line/");
  // The empty string is a valid key and a valid value.
  EXPECT_STREQ(store.set("", ""), "");
  EXPECT_STREQ(store.get(""), "");
}

TEST(PropertyStore, SetsFromSeveralThreadsAreAllKept) {
  PropertyStore store;
  constexpr int kThreads = 4;
  constexpr int kKeys = 300;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&store, t] {
      for (int k = 0; k < kKeys; ++k) {
        // The thread number starts the key, as in 2.17, so no two threads set the same one and 4
        // times 300 records must remain.
        const std::string key = std::to_string(t) + "." + std::to_string(k);
        store.set(key.c_str(), key.c_str());
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(store.records(), static_cast<std::uint32_t>(kThreads * kKeys))
      << "every set counts, so readers that keep values see each change";
  for (int t = 0; t < kThreads; ++t) {
    for (int k = 0; k < kKeys; ++k) {
      const std::string key = std::to_string(t) + "." + std::to_string(k);
      ASSERT_NE(store.get(key.c_str()), nullptr) << key;
      EXPECT_EQ(store.get(key.c_str()), key);
    }
  }
}

TEST(PropertyStore, ProcessStoreServesTheBaseDirectory) {
  // The default has to be read first, because the set below changes the store for the whole
  // process.
  EXPECT_STREQ(OPL_os_getBaseDir(), "/Windows/appdb/");
  OPL_os_setProperty("File.basedir", "/Elsewhere/");
  EXPECT_STREQ(OPL_os_getBaseDir(), "/Elsewhere/");
  EXPECT_STREQ(OPL_os_getProperty("File.basedir"), "/Elsewhere/");
}

}  // namespace
}  // namespace brevanic::system
