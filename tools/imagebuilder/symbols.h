#pragma once
// Linker symbols of the class image. Every name the image defines begins with "ci_"; Java
// names are spelled with letters, digits and '_' only, so the same names serve the assembly
// and the generated C++ header.
#include <string>
#include <string_view>

namespace brevanic::tools::image {

// A Java name (class name, member name, descriptor) as identifier characters: letters and
// digits stay, '.' and '/' become '_', and every other character an escape "_N" or "_xHH".
std::string mangle(std::string_view javaName);

inline constexpr std::string_view kHeaderSymbol = "ci_header";
inline constexpr std::string_view kCodeSymbol = "ci_code";
inline constexpr std::string_view kStaticsSymbol = "ci_statics";
inline constexpr std::string_view kStaticsEndSymbol = "ci_statics_end";
inline constexpr std::string_view kCharactersSymbol = "ci_characters";

inline std::string classSymbol(std::string_view className) { return "ci_class_" + mangle(className); }
inline std::string vtableSymbol(std::string_view className) { return "ci_vtable_" + mangle(className); }
std::string methodSymbol(std::string_view className, std::string_view name,
                         std::string_view descriptor);
// The symbol a native method's code address names; the kernel defines it.
std::string nativeSymbol(std::string_view className, std::string_view name,
                         std::string_view descriptor);

}  // namespace brevanic::tools::image
