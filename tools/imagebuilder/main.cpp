// imagebuilder [--program PATH]... [--visible FILE] [--published FILE] --output DIR PLATFORM...
//   Builds the class image of the platform classes (class folders or JARs; program classes
//   with --program) into DIR: classimage.S, classimage_stubs.S, image_layout.h and
//   classimage.lst. --visible names a file listing internal classes that class code loads by
//   name (one dotted name a line, '#' starts a comment). --published names the declared list
//   of the published API (published_api.h): every public or protected class or member of the
//   API packages that the list lacks, and every one it holds that the classes lack, is
//   reported and nothing is written. Files are rewritten only when their contents change, so
//   a build that changed nothing leaves the image alone.
//
// imagebuilder --finish EXECUTABLE LISTING OUTPUT
//   After linking: writes the build identifier into the image header of EXECUTABLE and the
//   listing with absolute method addresses into OUTPUT.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "image_classes.h"
#include "image_writer.h"
#include "linked_image.h"
#include "published_api.h"

using namespace brevanic::tools::image;

namespace {

bool readFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), {});
  return true;
}

bool writeIfChanged(const std::string& path, const std::string& text) {
  std::string old;
  if (readFile(path, old) && old == text) return true;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return bool(out);
}

std::vector<std::string> readNameList(const std::string& text) {
  std::vector<std::string> names;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    line = line.substr(0, line.find('#'));
    std::size_t start = line.find_first_not_of(" \t\r");
    if (start == std::string::npos) continue;
    names.push_back(line.substr(start, line.find_last_not_of(" \t\r") + 1 - start));
  }
  return names;
}

int usage() {
  std::fprintf(stderr,
               "usage: imagebuilder [--program PATH]... [--visible FILE] [--published FILE] --output DIR "
               "PLATFORM...\n"
               "       imagebuilder --finish EXECUTABLE LISTING OUTPUT\n");
  return 2;
}

int finish(const char* executable, const char* listingPath, const char* outputPath) {
  std::string listing, error;
  if (!readFile(listingPath, listing)) {
    std::fprintf(stderr, "imagebuilder: cannot read %s\n", listingPath);
    return 1;
  }
  LinkedImage linked;
  if (!finishLinkedImage(executable, listing, linked, error)) {
    std::fprintf(stderr, "imagebuilder: %s\n", error.c_str());
    return 1;
  }
  if (!writeIfChanged(outputPath, linked.listing)) {
    std::fprintf(stderr, "imagebuilder: cannot write %s\n", outputPath);
    return 1;
  }
  std::printf("build identifier %08x\n", linked.buildId);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], "--finish") == 0) return finish(argv[2], argv[3], argv[4]);

  ClassInputs inputs;
  std::string output, published;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--program" && i + 1 < argc) {
      inputs.program.push_back(argv[++i]);
    } else if (arg == "--visible" && i + 1 < argc) {
      std::string text;
      if (!readFile(argv[++i], text)) {
        std::fprintf(stderr, "imagebuilder: cannot read %s\n", argv[i]);
        return 1;
      }
      inputs.visibleNames = readNameList(text);
    } else if (arg == "--published" && i + 1 < argc) {
      published = argv[++i];
    } else if (arg == "--output" && i + 1 < argc) {
      output = argv[++i];
    } else if (arg[0] == '-') {
      return usage();
    } else {
      inputs.platform.push_back(arg);
    }
  }
  if (output.empty() || inputs.platform.empty()) return usage();

  ImageClasses classes;
  std::vector<std::string> errors;
  if (!classes.load(inputs, errors)) {
    for (const std::string& e : errors) std::fprintf(stderr, "imagebuilder: %s\n", e.c_str());
    return 1;
  }
  if (!published.empty()) {
    std::string text, error;
    std::vector<ApiLine> declared;
    if (!readFile(published, text)) {
      std::fprintf(stderr, "imagebuilder: cannot read %s\n", published.c_str());
      return 1;
    }
    if (!readApiList(text, declared, error)) {
      std::fprintf(stderr, "imagebuilder: %s: %s\n", published.c_str(), error.c_str());
      return 1;
    }
    auto differences = compareApi(builtApi(classes), declared);
    for (const std::string& d : differences) std::fprintf(stderr, "imagebuilder: %s\n", d.c_str());
    if (!differences.empty()) return 1;
  }
  ImageOutput image;
  try {
    image = ImageWriter(classes).write();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "imagebuilder: %s\n", e.what());
    return 1;
  }
  for (const std::string& w : image.warnings) std::fprintf(stderr, "imagebuilder: warning: %s\n", w.c_str());
  std::printf("imagebuilder: %s\n", image.report.c_str());
  const std::pair<const char*, const std::string*> files[] = {
      {"classimage.S", &image.assembly},
      {"classimage_stubs.S", &image.stubs},
      {"image_layout.h", &image.layoutHeader},
      {"classimage.lst", &image.listing},
  };
  for (const auto& [name, text] : files) {
    if (!writeIfChanged(output + "/" + name, *text)) {
      std::fprintf(stderr, "imagebuilder: cannot write %s/%s\n", output.c_str(), name);
      return 1;
    }
  }
  return 0;
}
