#pragma once
// A JAR names its entries in UTF-8 (the directory's name bytes, which both directory readers
// keep only when they are well-formed: an entry named otherwise is no entry); class files
// name classes in modified UTF-8. The one conversion between a class-file entry's name and
// its class's name, for every path that finds a suite's class by either.
#include <optional>
#include <string>
#include <string_view>

namespace brevanic::suites {

// The dotted class name, in modified UTF-8, of a class-file entry ("p/q/C.class" is
// "p.q.C"); nothing for an entry that is not a class file or a name that is not UTF-8.
std::optional<std::string> classNameOfEntry(std::string_view entryName);

// The entry name, in UTF-8, of the class file of a dotted class name in modified UTF-8;
// nothing when the name has no UTF-8 form (an unpaired surrogate, a damaged form).
std::optional<std::string> entryNameOfClass(std::string_view dottedName);

}  // namespace brevanic::suites
