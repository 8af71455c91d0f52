/*
 * Keeps properties in a linked list that grows without locks: set pushes a record at the head, and
 * none is removed while the store lives. Lookups walk from the head, so they meet the newest
 * record of a key first. Keys without a record fall back to a constant table.
 */
#include "system/property_store.h"

#include <cstdlib>
#include <cstring>

namespace brevanic::system {

// One allocation: the link, then the key and the value as zero-terminated strings.
struct PropertyStore::Record {
  Record* next;

  char* text() { return reinterpret_cast<char*>(this + 1); }
  const char* key() const { return reinterpret_cast<const char*>(this + 1); }
  // Skips the key and its zero: for the key "abc" the value starts 4 bytes into the text.
  const char* value() const { return key() + std::strlen(key()) + 1; }
};

namespace {

struct DefaultProperty {
  const char* key;
  const char* value;
};

constexpr DefaultProperty kDefaults[] = {
    {"file.separator", "\\"},
    {"File.basedir", "/Windows/appdb/"},
    {"File.rootdir", "/Windows/"},
    {"File.localroots", "/"},
    {"microedition.platform", "Vorx"},
    {"com.vorx.imagebufferlimit", "2M"},
};

}  // namespace

PropertyStore::~PropertyStore() {
  // No other thread may still use the store here, and the strings that set returned end with their
  // records.
  Record* record = head_.load(std::memory_order_acquire);
  while (record != nullptr) {
    Record* next = record->next;
    std::free(record);
    record = next;
  }
}

const char* PropertyStore::set(const char* key, const char* value) {
  const size_t keySize = std::strlen(key) + 1;
  const size_t valueSize = std::strlen(value) + 1;
  auto* record = static_cast<Record*>(std::malloc(sizeof(Record) + keySize + valueSize));
  if (record == nullptr) return nullptr;
  std::memcpy(record->text(), key, keySize);
  std::memcpy(record->text() + keySize, value, valueSize);
  record->next = head_.load(std::memory_order_relaxed);
  // A failed exchange puts the current head into record->next, so the empty body only has to try
  // again. The release order makes the strings and the link visible to a reader that acquires this
  // head.
  while (!head_.compare_exchange_weak(record->next, record, std::memory_order_release,
                                      std::memory_order_relaxed)) {
  }
  // Counted after publishing, so a reader that sees the new count also finds the record.
  records_.fetch_add(1, std::memory_order_release);
  return record->text() + keySize;
}

const char* PropertyStore::recorded(const char* key) const {
  for (const Record* record = head_.load(std::memory_order_acquire); record != nullptr;
       record = record->next) {
    if (std::strcmp(record->key(), key) == 0) return record->value();
  }
  return nullptr;
}

const char* PropertyStore::defaultValue(const char* key) {
  for (const DefaultProperty& row : kDefaults) {
    if (std::strcmp(row.key, key) == 0) return row.value;
  }
  return nullptr;
}

const char* PropertyStore::get(const char* key) const {
  // Only a null pointer falls through, so a property set to an empty string hides its default.
  if (const char* value = recorded(key)) return value;
  return defaultValue(key);
}

PropertyStore& processProperties() {
  static PropertyStore* const store = new PropertyStore;
  return *store;
}

const char* OPL_os_setProperty(const char* key, const char* value) {
  return processProperties().set(key, value);
}

const char* OPL_os_getProperty(const char* key) { return processProperties().get(key); }

const char* OPL_os_getBaseDir() { return OPL_os_getProperty("File.basedir"); }

}  // namespace brevanic::system
