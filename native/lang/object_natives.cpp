// Object.hashCode, Object.getClass and System.identityHashCode.
#include <cstdint>

#include "kernel/classes/class_records.h"
#include "kernel/heap/identity_hash.h"
#include "lang/identity_hashes.h"

namespace k = brevanic::kernel;

namespace {

k::IdentityHashGenerator& hashGenerator() {
  static k::IdentityHashGenerator generator;
  return generator;
}

std::int32_t identityHash(k::Address object) {
  return k::identityHashCode(*k::at<k::ObjectHeader>(object), hashGenerator());
}

}  // namespace

void brevanic::lang::restartIdentityHashes() { hashGenerator() = k::IdentityHashGenerator(); }

// @native java.lang.Object.hashCode ()I
extern "C" std::int32_t brevanic_lang_hashCode(k::Address object) { return identityHash(object); }

// The class record is the java.lang.Class object.
// @native java.lang.Object.getClass ()Ljava/lang/Class;
extern "C" k::Address brevanic_lang_getClass(k::Address object) { return k::classOf(object); }

// @native java.lang.System.identityHashCode (Ljava/lang/Object;)I
extern "C" std::int32_t brevanic_lang_identityHashCode(k::Address object) {
  return object == 0 ? 0 : identityHash(object);
}
