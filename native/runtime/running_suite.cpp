#include "runtime/running_suite.h"

#include <cstdio>
#include <cstdlib>

#include "files/process_files.h"
#include "image_layout.h"
#include "runtime/heap_area.h"
#include "startup/shown_text.h"
#include "system/console.h"

// End of the image's writable data (the image builder's label).
extern "C" char ci_image_data_end[];
// The executable's code (the static linker's symbols).
extern "C" char __executable_start[];
extern "C" char etext[];
// Class.newInstanceFrom(Class, Class), what Class.newInstance in suite code compiles into.
extern "C" char ci_m_java_lang_Class__newInstanceFrom___7Ljava_lang_Class_4Ljava_lang_Class_4_8Ljava_lang_Object_4[];

namespace brevanic::runtime {

namespace {

std::unique_ptr<suites::LoadedSuite> live;

// The arena of code compiled on the device, mapped on first use for the process's life.
suites::BlockPool& codeArena() {
  static std::unique_ptr<suites::BlockPool> pool = [] {
    std::string error;
    auto mapped = suites::BlockPool::map(kCodeArenaAddress, error);
    if (!mapped) {
      std::fprintf(stderr, "brevanic: cannot map the code arena: %s\n", error.c_str());
      std::fflush(stderr);
      std::_Exit(1);
    }
    return mapped;
  }();
  return *pool;
}

}  // namespace

const suites::SuiteTarget& suiteTarget() {
  static const suites::SuiteTarget target = [] {
    suites::SuiteTarget t;
    t.image = &ci_header;
    t.imageDataEnd = kernel::addressOf(ci_image_data_end);
    t.textStart = kernel::addressOf(__executable_start);
    t.textEnd = kernel::addressOf(etext);
    t.pool = &codeArena();
    t.internTableStatic = ci_header.staticDataStart + image::java_lang_String::kStatic_internTable;
    t.newInstanceFrom = kernel::addressOf(
        ci_m_java_lang_Class__newInstanceFrom___7Ljava_lang_Class_4Ljava_lang_Class_4_8Ljava_lang_Object_4);
    // A line names the suite's classes, whose names may hold line feeds and escapes: shown
    // on the line, never obeyed.
    t.console = [](const std::string& line) {
      system::OPL_os_consoleLine(std::string_view(startup::shownText(line)));
    };
    return t;
  }();
  return target;
}

suites::LoadedSuite* runningSuite() { return live.get(); }

void setRunningSuite(std::unique_ptr<suites::LoadedSuite> suite) { live = std::move(suite); }

void endRunningSuite() { live.reset(); }

std::optional<std::string> hostPathOf(std::u16string_view devicePath) {
  return files::processFileLayer().root().map(std::u16string(devicePath));
}

}  // namespace brevanic::runtime
