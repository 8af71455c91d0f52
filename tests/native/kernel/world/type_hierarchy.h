// A small class hierarchy with interfaces and arrays for type-check tests:
//   interface I; interface J extends I; interface K
//   A implements I; B extends A; C implements J; D1 ... D5 a chain below B (depth 7)
//   arrays: A[], B[], I[], Object[], int[]
#pragma once

#include <vector>

#include "exception_world.h"

namespace brevanic::kernel::testing {

struct TypeHierarchy {
  explicit TypeHierarchy(ExceptionWorld& w);

  Address object, i, j, k, a, b, c, deep;
  Address arrayOfA, arrayOfB, arrayOfI, arrayOfObject, arrayOfInt;
  // One instance of each instantiable class, for the matrix.
  std::vector<Address> instances;
  std::vector<Address> classes;
};

// aastore cases over the hierarchy's arrays: store `value` at `index` of `array`; `raised`
// is the class of the exception expected, 0 when the value is stored.
struct ArrayStoreCase {
  const char* name;
  Address array;
  std::int32_t index;
  Address value;
  Address raised;
};
std::vector<ArrayStoreCase> arrayStoreCases(const TypeHierarchy& h, const KernelClasses& classes);

// Java's answers: row = instance (Object, A, B, C, D5, A[], B[], I[], Object[], int[]),
// column = class (Object, I, J, K, A, B, C, D5, A[], B[], I[], Object[], int[]).
inline const char* const kInstanceMatrix[] = {
    "1000000000000",  // Object
    "1100100000000",  // A
    "1100110000000",  // B
    "1110001000000",  // C
    "1100110100000",  // D5
    "1000000010110",  // A[]
    "1000000011110",  // B[]
    "1000000000110",  // I[]
    "1000000000010",  // Object[]
    "1000000000001",  // int[]
};

}  // namespace brevanic::kernel::testing
