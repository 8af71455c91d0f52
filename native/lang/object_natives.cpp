// Object.hashCode, Object.getClass and System.identityHashCode.
#include <cstdint>

#include "kernel/calls/native_call.h"
#include "kernel/classes/class_records.h"
#include "kernel/heap/identity_hash.h"
#include "lang/identity_hashes.h"

namespace k = brevanic::kernel;

namespace {

// The function-local static is constructed on the first call, and later calls return the same
// object, so Object.hashCode and System.identityHashCode share one generator.
k::IdentityHashGenerator& hashGenerator() {
  static k::IdentityHashGenerator generator;
  return generator;
}

// The address is dereferenced as an object header, so it must not be 0; callers that can receive
// null test for it first.
std::int32_t identityHash(k::Address object) {
  return k::identityHashCode(*k::at<k::ObjectHeader>(object), hashGenerator());
}

}  // namespace

// Assigns over the shared generator in place, so references already obtained from hashGenerator()
// stay valid and see the restarted state.
void brevanic::lang::restartIdentityHashes() { hashGenerator() = k::IdentityHashGenerator(); }

// @native java.lang.Object.hashCode ()I
extern "C" k::NativeResult brevanic_lang_hashCode(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) -> std::int32_t {
    const k::Address object = args.referenceAt(0);
    return identityHash(object);
  });
}

// The class record is the java.lang.Class object.
// @native java.lang.Object.getClass ()Ljava/lang/Class;
extern "C" k::NativeResult brevanic_lang_getClass(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) -> k::Address {
    const k::Address object = args.referenceAt(0);
    return k::classOf(object);
  });
}

// @native java.lang.System.identityHashCode (Ljava/lang/Object;)I
extern "C" k::NativeResult brevanic_lang_identityHashCode(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) -> std::int32_t {
    const k::Address object = args.referenceAt(0);
    // Null has no header to read, so it answers 0 without touching the generator.
    return object == 0 ? 0 : identityHash(object);
  });
}
