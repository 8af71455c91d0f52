// The class files the build compiles for the front-end tests — the platform classes and the
// purpose-written corpus — as a class source for the linker and as a list of class names.
// Users define BREVANIC_PLATFORM_CLASSES and BREVANIC_CORPUS_CLASSES (the two folders).
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/link/linker.h"

namespace brevanic::compiler::testing {

inline constexpr const char* kCorpusRoots[] = {BREVANIC_PLATFORM_CLASSES,
                                               BREVANIC_CORPUS_CLASSES};

struct CorpusSource final : link::ClassSource {
  bool classBytes(std::string_view name, std::vector<std::uint8_t>& bytes) override {
    std::string rel(name);
    for (char& c : rel)
      if (c == '.') c = '/';
    for (const char* root : kCorpusRoots) {
      std::ifstream in(std::string(root) + "/" + rel + ".class", std::ios::binary);
      if (!in) continue;
      bytes.assign(std::istreambuf_iterator<char>(in), {});
      return true;
    }
    return false;
  }
};

// The dotted names of every class file under the two folders.
inline std::vector<std::string> corpusClassNames() {
  std::vector<std::string> names;
  for (const char* root : kCorpusRoots) {
    for (auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      if (entry.path().extension() != ".class") continue;
      std::string name = std::filesystem::relative(entry.path(), root).replace_extension().string();
      for (char& c : name)
        if (c == '/') c = '.';
      names.push_back(std::move(name));
    }
  }
  return names;
}

}  // namespace brevanic::compiler::testing
