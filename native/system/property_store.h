// The system property store: key/value byte strings set from the registry, the command line
// and the runtime, read before a built-in default table.
//
// Records are only ever added: a newer record with the same key hides the older one, which
// stays in memory. A record is complete before it is published at the head of the list, so
// readers on any thread see either the old or the new head, and the returned strings live as
// long as the store.
#pragma once

#include <atomic>
#include <cstdint>

namespace brevanic::system {

class PropertyStore {
 public:
  PropertyStore() = default;
  PropertyStore(const PropertyStore&) = delete;
  PropertyStore& operator=(const PropertyStore&) = delete;
  ~PropertyStore();

  // Copies both strings into a new record; answers the stored value, or nullptr (and stores
  // nothing) when memory ran out.
  const char* set(const char* key, const char* value);

  // The value of the newest record with exactly this key, else the default table's, else
  // nullptr.
  const char* get(const char* key) const;

  // The value of the newest record with exactly this key, or nullptr: what was set, never
  // the default table. Class code asks this one first, so that its own built-in table
  // answers for keys nobody set.
  const char* recorded(const char* key) const;

  // The default table's value for this key, or nullptr. Class code asks it last, for keys
  // neither the records nor its built-in table hold.
  static const char* defaultValue(const char* key);

  // How many records were set so far. It changes with every set, so a reader may keep what
  // it read for as long as the count stands.
  std::uint32_t records() const { return records_.load(std::memory_order_acquire); }

 private:
  struct Record;
  std::atomic<Record*> head_{nullptr};
  std::atomic<std::uint32_t> records_{0};
};

// The process's own store, never destroyed.
PropertyStore& processProperties();

const char* OPL_os_setProperty(const char* key, const char* value);
const char* OPL_os_getProperty(const char* key);

// The value of "File.basedir".
const char* OPL_os_getBaseDir();

}  // namespace brevanic::system
