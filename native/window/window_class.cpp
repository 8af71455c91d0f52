/*
 * Registers and looks up window classes in the manager's list under its lock, with each class in
 * its own allocation so that pointers to it stay valid as the list grows.
 */
#include "window/window_class.h"

#include <strings.h>

#include "window/window_manager.h"

namespace brevanic::window {

namespace detail {

const WindowClass* findClass(WindowManager& m, std::string_view name) {
  // Lengths are compared first because a string_view need not end in a null byte and strncasecmp
  // alone would accept a mere prefix.
  for (const auto& c : m.classes)
    if (c->name.size() == name.size() &&
        strncasecmp(c->name.data(), name.data(), name.size()) == 0)
      return c.get();
  return nullptr;
}

}  // namespace detail

using detail::findClass;

bool registerClass(const WindowClass& windowClass) {
  if (windowClass.name.empty() || windowClass.proc == nullptr || windowClass.windowExtra < 0 ||
      windowClass.windowExtra > 1024)
    return false;
  detail::WindowManager& m = detail::manager();
  std::lock_guard lock(m.mutex);
  if (findClass(m, windowClass.name) != nullptr) return false;
  m.classes.push_back(std::make_unique<WindowClass>(windowClass));
  return true;
}

bool getClassInfo(std::string_view name, WindowClass& out) {
  detail::WindowManager& m = detail::manager();
  std::lock_guard lock(m.mutex);
  const WindowClass* c = findClass(m, name);
  if (c == nullptr) return false;
  out = *c;
  return true;
}

void ensureClass(std::string_view name, WindowProc proc, std::int32_t colourIndex) {
  WindowClass existing;
  if (getClassInfo(name, existing)) return;
  WindowClass c;
  c.name = std::string(name);
  c.proc = proc;
  c.background = brushFromColourIndex(colourIndex);
  // The lock was free since the check above; if another thread took the name meanwhile,
  // registerClass refuses and the existing class stays.
  registerClass(c);
}

}  // namespace brevanic::window
