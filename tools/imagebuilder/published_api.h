#pragma once
// The API a suite sees, checked against the declared list of the published API
// (classes/published-api.txt).
//
// A suite links only against public classes and interfaces of the API packages and their
// public and protected members (the linker checks access), so those are the API it sees.
// Both sides are written in one form, one line each, and compared line by line:
//
//   public abstract class javax.microedition.lcdui.Canvas extends javax.microedition.lcdui.Displayable
//       protected <init> ()V
//       public static final UP I = 1
//       public getGameAction (I)I
//
// A class line gives its access words, "class" or "interface", the dotted name, the
// superclass ("extends", not for interfaces) and the interfaces it names itself
// ("implements"; an interface's own superinterfaces as "extends"). A member line, indented,
// gives public or protected, then static, final, abstract as they apply, the name, the
// descriptor and, for a constant static field, "=" and its value (ints in decimal, longs
// with "L", floats and doubles as Java writes them with "f" or "d", strings quoted).
// Members come sorted by name and descriptor. '#' starts a comment line.
#include <string>
#include <vector>

#include "image_classes.h"

namespace brevanic::tools::image {

// One class line or member line of the list, with the class it belongs to.
struct ApiLine {
  std::string className;
  std::string text;  // as in the list, without indentation
  bool operator==(const ApiLine&) const = default;
  auto operator<=>(const ApiLine&) const = default;
};

// The API the built classes give suites: the public classes and interfaces of the API
// packages, sorted by name, each class line followed by its member lines.
std::vector<ApiLine> builtApi(const ImageClasses& classes);

// Reads the declared list; false with a message naming the line that is malformed.
bool readApiList(const std::string& text, std::vector<ApiLine>& lines, std::string& error);

// One message per difference: a line built but not declared, then a line declared but not
// built, each naming its class and the line. A member is no difference where the other side
// gives it to a supertype with the same access, static-ness, name and descriptor: a class
// that declares again (overrides) a member its published supertype has, or that only
// inherits a member the list declares again, shows suites the same member.
std::vector<std::string> compareApi(const std::vector<ApiLine>& built,
                                    const std::vector<ApiLine>& declared);

}  // namespace brevanic::tools::image
