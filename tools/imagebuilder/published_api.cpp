/*
 * Turns the built classes and the declared list into the same sequence of text lines and reports
 * where they differ. builtApi formats lines from the class files, while readApiList takes them
 * from text and attaches each member to the class line above it. compareApi first looks for exact
 * matches, then uses an ApiIndex of the other side to excuse members that a supertype there
 * provides. As matching is textual, word order, spacing and value formatting must agree on both
 * sides.
 */
#include "published_api.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include "kernel/strings/modified_utf8.h"

namespace brevanic::tools::image {

namespace {

namespace acc = compiler::classfile::acc;
using compiler::classfile::ClassFile;
using compiler::classfile::ConstantPool;
using compiler::classfile::CpTag;

// Private and package-private members have neither flag and so stay out of the API.
bool visibleAccess(std::uint32_t flags) { return (flags & (acc::kPublic | acc::kProtected)) != 0; }

// Expects flags that passed visibleAccess, since whatever is not public is written as protected.
// The order of the words is fixed because lines are compared as text, and abstract is left out for
// interface methods.
std::string accessWords(std::uint32_t flags, bool method, bool inInterface) {
  std::string words = (flags & acc::kPublic) ? "public" : "protected";
  if (flags & acc::kStatic) words += " static";
  if (flags & acc::kFinal) words += " final";
  if (method && (flags & acc::kAbstract) && !inInterface) words += " abstract";
  return words;
}

// Starts with "public" unconditionally because builtApi passes only public classes. For an
// interface, the abstract flag and the superclass in its class file are left out.
std::string classLine(const ClassFile& file) {
  std::string line = "public";
  const bool isInterface = file.isInterface();
  if (isInterface) {
    line += " interface ";
  } else {
    if (file.flags & acc::kAbstract) line += " abstract";
    if (file.flags & acc::kFinal) line += " final";
    line += " class ";
  }
  line += file.name;
  if (!isInterface && !file.superName.empty()) line += " extends " + std::string(file.superName);
  if (!file.interfaceNames.empty()) {
    std::vector<std::string> names(file.interfaceNames.begin(), file.interfaceNames.end());
    // Sorting makes the line independent of the order in the class file. readApiList does not
    // sort, so the declared line must already name its interfaces in this order.
    std::sort(names.begin(), names.end());
    line += isInterface ? " extends" : " implements";
    for (const std::string& name : names) line += " " + name;
  }
  return line;
}

template <typename T>
std::string shortest(T value, char suffix) {
  char text[64];
  auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end) + suffix;
}

std::string quoted(std::string_view modifiedUtf8) {
  std::u16string chars;
  kernel::decodeWellFormedModifiedUtf8(modifiedUtf8, &chars);
  std::string out = "\"";
  for (char16_t c : chars) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += char(c);
    } else if (c >= 0x20 && c < 0x7F) {
      out += char(c);
    } else {
      // An escape takes six characters and a terminator, which fits.
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04X", unsigned(c));
      out += escape;
    }
  }
  return out + "\"";
}

// Class files store boolean, byte, char and short constants as Integer entries too, so a char
// constant 'A' is written as 65.
std::string constantText(const ConstantPool& pool, std::uint16_t index) {
  switch (pool.tag(index)) {
    case CpTag::Integer:
      return std::to_string(std::int32_t(pool.value(index)));
    case CpTag::Long:
      return std::to_string(pool.longValue(index)) + "L";
    case CpTag::Float:
      return shortest(std::bit_cast<float>(pool.value(index)), 'f');
    case CpTag::Double:
      return shortest(std::bit_cast<double>(pool.longValue(index)), 'd');
    case CpTag::String:
      return quoted(pool.string(index));
    default:
      return "?";
  }
}

// Stripping the carriage return lets a list with Windows line ends match. A blank line gives an
// empty string.
std::string trimmed(const std::string& line) {
  const std::size_t start = line.find_first_not_of(" \t\r");
  if (start == std::string::npos) return {};
  return line.substr(start, line.find_last_not_of(" \t\r") + 1 - start);
}

}  // namespace

// Collects the public classes of kind Api that have a class file, sorts them by name, and writes
// each class line followed by its members.
std::vector<ApiLine> builtApi(const ImageClasses& classes) {
  std::vector<const ClassFile*> files;
  for (const ImageClass& ic : classes.classes()) {
    if (ic.kind != ClassKind::Api || !ic.link || !ic.link->file) continue;
    if (ic.link->file->flags & acc::kPublic) files.push_back(ic.link->file);
  }
  std::sort(files.begin(), files.end(),
            [](const ClassFile* a, const ClassFile* b) { return a->name < b->name; });

  std::vector<ApiLine> lines;
  for (const ClassFile* file : files) {
    const std::string name(file->name);
    lines.push_back({name, classLine(*file)});
    // The key is sorted rather than the line, so that the access words do not affect the order: "a
    // ()V" comes before "b ()V" even if the first is public and the second protected.
    std::vector<std::pair<std::string, std::string>> members;  // (name + descriptor, line)
    for (const auto& f : file->fields) {
      if (!visibleAccess(f.flags)) continue;
      std::string line = accessWords(f.flags, false, file->isInterface()) + " " +
                         std::string(f.name) + " " + std::string(f.descriptor);
      // Index 0 means the field has no constant value. Putting the value in the line makes a
      // changed constant a difference even when name and type stay the same.
      if ((f.flags & acc::kStatic) && (f.flags & acc::kFinal) && f.constantIndex != 0)
        line += " = " + constantText(file->pool, f.constantIndex);
      members.emplace_back(std::string(f.name) + " " + std::string(f.descriptor), line);
    }
    for (const auto& m : file->methods) {
      // The static initialiser is not something a suite can call, whatever its flags.
      if (!visibleAccess(m.flags) || m.isStaticInit()) continue;
      members.emplace_back(std::string(m.name) + " " + std::string(m.descriptor),
                           accessWords(m.flags, true, file->isInterface()) + " " +
                               std::string(m.name) + " " + std::string(m.descriptor));
    }
    std::sort(members.begin(), members.end());
    for (const auto& member : members) lines.push_back({name, member.second});
  }
  return lines;
}

// Appends to lines and remembers the latest class name for the members that follow. On failure the
// lines read before the bad one remain in the vector.
bool readApiList(const std::string& text, std::vector<ApiLine>& lines, std::string& error) {
  std::istringstream in(text);
  std::string raw, current;
  for (int number = 1; std::getline(in, raw); ++number) {
    const std::string line = trimmed(raw);
    if (line.empty() || line[0] == '#') continue;
    // Indentation alone separates members from class lines, so it is tested on the raw line before
    // trimming.
    const bool member = raw[0] == ' ' || raw[0] == '\t';
    if (!member) {
      const std::size_t kind = line.find(line.find(" interface ") != std::string::npos ? " interface "
                                                                                      : " class ");
      if (line.rfind("public", 0) != 0 || kind == std::string::npos) {
        error = "line " + std::to_string(number) + ": a class line must read \"public ... class|interface NAME ...\"";
        return false;
      }
      // Reading starts at the keyword: "public abstract class a.B extends a.C" gives "class", then
      // "a.B" as the current class. As the line is trimmed, a keyword followed by a space is also
      // followed by a word.
      std::istringstream words(line.substr(kind));
      std::string word;
      words >> word >> current;
    } else if (current.empty()) {
      error = "line " + std::to_string(number) + ": a member line before any class line";
      return false;
    }
    lines.push_back({current, line});
  }
  return true;
}

namespace {

// The supertypes each class line names, and each class's member keys: the access words
// without final and abstract, the name and the descriptor (what a suite links against).
struct ApiIndex {
  std::map<std::string, std::vector<std::string>> supertypes;
  std::map<std::string, std::set<std::string>> memberKeys;

  // Indexes one side of the comparison. It needs className set on each line, as both builtApi and
  // readApiList do.
  explicit ApiIndex(const std::vector<ApiLine>& lines) {
    for (const ApiLine& line : lines) {
      if (isClassLine(line)) {
        std::istringstream words(line.text);
        std::string word;
        bool names = false;
        auto& supers = supertypes[line.className];
        // Words before "extends" or "implements" are passed over, and those after either are
        // collected: "public class A extends B implements C D" gives B, C and D.
        while (words >> word) {
          if (word == "extends" || word == "implements") {
            names = true;
          } else if (names) {
            supers.push_back(word);
          }
        }
      } else {
        memberKeys[line.className].insert(memberKey(line.text));
      }
    }
  }

  static bool isClassLine(const ApiLine& line) {
    return line.text.find(" class " + line.className) != std::string::npos ||
           line.text.find(" interface " + line.className) != std::string::npos;
  }

  // Cuts off the constant value and drops the two modifiers, so "public static final UP I = 1"
  // becomes "public static UP I".
  static std::string memberKey(const std::string& text) {
    std::istringstream words(text.substr(0, text.find(" = ")));
    std::string word, key;
    while (words >> word) {
      if (word != "final" && word != "abstract") key += (key.empty() ? "" : " ") + word;
    }
    return key;
  }

  // Whether a supertype of className (not the class itself) has the member; constructors
  // are never inherited.
  bool inherits(const std::string& className, const std::string& key) const {
    // An access word always precedes the name and a descriptor follows it, hence the spaces on
    // both sides.
    if (key.find(" <init> ") != std::string::npos) return false;
    // Searches upwards with a work list instead of recursion. The search goes no further than a
    // name that has no class line on this side, so members above such a class are not found.
    std::vector<std::string> pending{className};
    std::set<std::string> seen;
    while (!pending.empty()) {
      const std::string name = pending.back();
      pending.pop_back();
      auto found = supertypes.find(name);
      if (found == supertypes.end()) continue;
      for (const std::string& super : found->second) {
        // An interface can be reached by several routes; visiting each name once avoids repeated
        // work and ends the search even if the list names supertypes in a circle.
        if (!seen.insert(super).second) continue;
        auto members = memberKeys.find(super);
        if (members != memberKeys.end() && members->second.count(key)) return true;
        pending.push_back(super);
      }
    }
    return false;
  }
};

}  // namespace

// Checks each side against the other, each time consulting the index of the side being searched.
// An empty result means no differences.
std::vector<std::string> compareApi(const std::vector<ApiLine>& built,
                                    const std::vector<ApiLine>& declared) {
  const std::set<ApiLine> builtSet(built.begin(), built.end()), declaredSet(declared.begin(), declared.end());
  const ApiIndex builtIndex(built), declaredIndex(declared);
  std::vector<std::string> messages;
  // A member the list gives a supertype may be declared again (an override) or only
  // inherited: either way a suite sees the same member.
  for (const ApiLine& line : built) {
    if (declaredSet.count(line)) continue;
    // Class lines get no such excuse, so a class that gains "final" gives two messages, one from
    // each loop. A member whose "final" alone changed is also reported, unless a supertype in the
    // list has it: inherits does not look at the class itself.
    if (!ApiIndex::isClassLine(line) &&
        declaredIndex.inherits(line.className, ApiIndex::memberKey(line.text)))
      continue;
    messages.push_back("not in the published API: " + line.className + ": " + line.text);
  }
  for (const ApiLine& line : declared) {
    if (builtSet.count(line)) continue;
    // The mirror case: if the list repeats a method in X that the built X only inherits from Y,
    // the built index finds it in Y and nothing is reported.
    if (!ApiIndex::isClassLine(line) && builtIndex.inherits(line.className, ApiIndex::memberKey(line.text)))
      continue;
    messages.push_back("published but not built: " + line.className + ": " + line.text);
  }
  return messages;
}

}  // namespace brevanic::tools::image
