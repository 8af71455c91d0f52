// Registry values as system properties.
#include <gtest/gtest.h>

#include <string>

#include "platform/registry.h"
#include "startup/registry_properties.h"
#include "support/temp_dir.h"
#include "system/property_store.h"

namespace brevanic::startup {
namespace {

TEST(RegistryProperties, MissingKeyIsCreatedAndNothingIsRead) {
  brevanic::testing::TempDir temp;
  temp.write("registry.reg", "[HKEY_LOCAL_MACHINE\\Other]\n\"a\"=\"b\"\n");
  platform::Registry registry(temp.path() / "registry.reg");
  system::PropertyStore properties;
  ASSERT_FALSE(readRegistryProperties(registry, properties));
  EXPECT_EQ(properties.get("a"), nullptr);
  bool existed = false;
  ASSERT_FALSE(registry.create_key(kPropertiesKey, existed));
  EXPECT_TRUE(existed);
}

TEST(RegistryProperties, StringValuesThatFitBecomeProperties) {
  brevanic::testing::TempDir temp;
  const std::string name255(255, 'n'), name256(256, 'n');
  const std::string data127(127, 'd'), data128(128, 'd');
  std::string accents;  // 127 units in 254 bytes
  for (int i = 0; i < 127; ++i)
    accents += "\xC3\xA9";
  const std::string pair127 = std::string(125, 'w') + "\xF0\x9F\x98\x80";  // a surrogate pair
  const std::string pair128 = "w" + pair127;
  temp.write("registry.reg",
             "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Apps\\Brevanic Java\\Properties]\n"
             "\"File.rootdir\"=\"/Storage/\"\n"
             "\"number\"=dword:00000001\n"
             "\"\"=\"empty name\"\n"
             "\"" + name255 + "\"=\"longest name\"\n"
             "\"" + name256 + "\"=\"name too long\"\n"
             "\"longest data\"=\"" + data127 + "\"\n"
             "\"data too long\"=\"" + data128 + "\"\n"
             "\"accents\"=\"" + accents + "\"\n"
             "\"pair127\"=\"" + pair127 + "\"\n"
             "\"pair128\"=\"" + pair128 + "\"\n"
             "\"bad\xFF\"=\"not UTF-8\"\n" +
             // A zero byte would cut the name or the value where it stands.
             std::string("\"cut\"=\"at\0zero\"\n\"zero\0name\"=\"x\"\n", 32) +
             "\"File.rootdir\"=\"/Later/\"\n");
  platform::Registry registry(temp.path() / "registry.reg");
  system::PropertyStore properties;
  ASSERT_FALSE(readRegistryProperties(registry, properties));
  EXPECT_STREQ(properties.get("File.rootdir"), "/Later/");
  EXPECT_EQ(properties.get("number"), nullptr);
  EXPECT_EQ(properties.get(""), nullptr);
  EXPECT_STREQ(properties.get(name255.c_str()), "longest name");
  EXPECT_EQ(properties.get(name256.c_str()), nullptr);
  EXPECT_STREQ(properties.get("longest data"), data127.c_str());
  EXPECT_EQ(properties.get("data too long"), nullptr);
  EXPECT_STREQ(properties.get("accents"), accents.c_str());
  EXPECT_STREQ(properties.get("pair127"), pair127.c_str());
  EXPECT_EQ(properties.get("pair128"), nullptr);
  EXPECT_EQ(properties.get("bad\xFF"), nullptr);
  EXPECT_EQ(properties.get("cut"), nullptr);
  EXPECT_EQ(properties.get("zero"), nullptr);
}

}  // namespace
}  // namespace brevanic::startup
