// classcheck [--platform DIR]... [--opcodes] PATH...
//
// Loads, links and verifies every class of the class folders and JARs named, against the
// platform classes given with --platform; prints one line per class that fails, with the error
// text, and closes with "N classes checked, N failed". Exit status 0 only when none failed.
// With --opcodes it first prints which opcodes the verified code used.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "class_path.h"
#include "compiler/link/linker.h"
#include "compiler/names/name_table.h"
#include "compiler/verify/linked_class.h"
#include "opcode_coverage.h"

using namespace brevanic;

int main(int argc, char** argv) {
  std::vector<std::string> platform, paths;
  bool opcodes = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--platform") == 0 && i + 1 < argc) {
      platform.push_back(argv[++i]);
    } else if (std::strcmp(argv[i], "--opcodes") == 0) {
      opcodes = true;
    } else if (argv[i][0] == '-') {
      paths.clear();
      break;
    } else {
      paths.push_back(argv[i]);
    }
  }
  if (paths.empty()) {
    std::fprintf(stderr, "usage: classcheck [--platform DIR]... [--opcodes] PATH...\n");
    return 2;
  }

  // Platform classes come first, so a checked class cannot stand in for one of them.
  tools::ClassPath classPath;
  for (const std::vector<std::string>* list : {&platform, &paths}) {
    for (const std::string& path : *list) {
      std::string error;
      if (!classPath.add(path, error)) {
        std::fprintf(stderr, "classcheck: %s\n", error.c_str());
        return 2;
      }
    }
  }

  compiler::names::NameTables names{
      compiler::names::NameTable(compiler::names::kNameShape, nullptr),
      compiler::names::NameTable(compiler::names::kNameShape, nullptr),
      compiler::names::NameTable(compiler::names::kSignatureShape, nullptr)};
  compiler::link::Linker linker(names, classPath);
  compiler::verify::Verifier verifier;
  tools::OpcodeCoverage coverage;
  int checked = 0, failed = 0;
  for (std::size_t entry = platform.size(); entry < classPath.size(); ++entry) {
    for (const std::string& name : classPath.classesOf(entry)) {
      ++checked;
      compiler::Result<compiler::link::LinkClass*> r = linker.lookupClass(name);
      if (!r.ok()) {
        ++failed;
        std::printf("%s: %s\n", name.c_str(), r.error().message.c_str());
        continue;
      }
      coverage.setMethods((*r)->file->methods);
      auto verified = compiler::verify::verifyLinkedClass(verifier, linker, **r, &coverage);
      if (!verified.ok()) {
        ++failed;
        std::printf("%s: %s\n", name.c_str(), verified.error().message.c_str());
      }
    }
  }
  if (opcodes) coverage.print(stdout);
  std::printf("%d classes checked, %d failed\n", checked, failed);
  return failed == 0 ? 0 : 1;
}
