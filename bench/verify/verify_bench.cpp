// Prints how fast the verifier checks bytecode: the platform classes and the corpus are loaded
// and linked once, then verified over and over. Run under qemu-arm or on a board:
//   qemu-arm -cpu arm926 <arm build>/bench/verify/verify_bench [class folder]...
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench_clock.h"
#include "compiler/link/linker.h"
#include "compiler/verify/linked_class.h"

using brevanic::bench::monotonicSeconds;

using namespace brevanic::compiler;

namespace {

// Looks classes up by dotted name in a list of folders, tried in order, so a class present in two
// of them comes from the earlier one.
struct DirSource final : link::ClassSource {
  std::vector<std::string> roots;
  bool classBytes(std::string_view name, std::vector<std::uint8_t>& bytes) override {
    std::string rel(name);
    // Package dots become folder separators: a.b.C is read from a/b/C.class under a root.
    for (char& c : rel)
      if (c == '.') c = '/';
    for (const std::string& root : roots) {
      std::ifstream in(root + "/" + rel + ".class", std::ios::binary);
      if (!in) continue;
      // assign replaces whatever the caller's buffer held, so bytes ends up with this file alone.
      bytes.assign(std::istreambuf_iterator<char>(in), {});
      return true;
    }
    return false;
  }
};

}  // namespace

int main(int argc, char** argv) {
  DirSource source;
  for (int i = 1; i < argc; ++i) source.roots.push_back(argv[i]);
  // Folders given as arguments replace both built-in ones instead of adding to them.
  if (source.roots.empty()) source.roots = {BREVANIC_PLATFORM_CLASSES, BREVANIC_CORPUS_CLASSES};
  names::NameTables names{names::NameTable(names::kNameShape, nullptr),
                          names::NameTable(names::kNameShape, nullptr),
                          names::NameTable(names::kSignatureShape, nullptr)};
  link::Linker linker(names, source);

  std::vector<const link::LinkClass*> classes;
  std::uint64_t methods = 0, bytecode = 0;
  // The folders walked are the same ones the linker's source searches, so each name found here can
  // be resolved. A name present under two roots enters the list twice and is verified twice a
  // round.
  for (const std::string& root : source.roots) {
    for (auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      if (entry.path().extension() != ".class") continue;
      // The path below the root, less its extension, gives the class name: java/lang/Object.class
      // becomes java.lang.Object.
      std::string name = std::filesystem::relative(entry.path(), root).replace_extension().string();
      for (char& c : name)
        if (c == '/') c = '.';
      // Lookup happens before the clock starts, which keeps reading these files out of the
      // measured time.
      Result<link::LinkClass*> cls = linker.lookupClass(name);
      if (!cls) {
        std::printf("%s: %s\n", name.c_str(), cls.error().message.c_str());
        return 1;
      }
      classes.push_back(*cls);
      for (const classfile::Method& m : (*cls)->file->methods) {
        // hasCode adds 0 or 1, so methods without a body don't dilute the time per method.
        methods += m.hasCode;
        bytecode += m.code.size();
      }
    }
  }

  // One verifier serves all rounds; making it is not timed.
  verify::Verifier verifier;
  constexpr int kRounds = 200;
  double start = monotonicSeconds();
  for (int round = 0; round < kRounds; ++round) {
    for (const link::LinkClass* cls : classes) {
      // A single failure ends the run, so figures are printed only when every class passed in
      // every round.
      if (!verify::verifyLinkedClass(verifier, linker, *cls)) {
        std::printf("%s failed to verify\n", cls->name.c_str());
        return 1;
      }
    }
  }
  double elapsed = monotonicSeconds() - start;
  std::printf("classes                 %zu (%llu methods with code, %llu bytes of bytecode)\n",
              classes.size(), static_cast<unsigned long long>(methods),
              static_cast<unsigned long long>(bytecode));
  // Both totals are for one round and are scaled by kRounds: 1000 methods in 2 s give 2e6 / 200000
  // = 10 us each, and 500000 bytes give 50 MB/s, a megabyte being 1e6 bytes.
  std::printf("verification            %.1f us per method, %.2f MB of bytecode per second\n",
              elapsed * 1e6 / double(methods * kRounds),
              double(bytecode * kRounds) / elapsed / 1e6);
  return 0;
}
