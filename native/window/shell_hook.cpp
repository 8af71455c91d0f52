/*
 * Keeps one atomic window handle, loaded once per notice so that the test and the post use the
 * same window; registering again replaces it.
 */
#include "window/shell_hook.h"

#include <atomic>

#include "window/message_queue.h"

namespace brevanic::window {

namespace {
std::atomic<Hwnd> hookWindow{kNoWindow};
}  // namespace

void registerShellHookWindow(Hwnd window) { hookWindow.store(window); }

namespace detail {

void notifyShell(WParam code, Hwnd window) {
  const Hwnd hook = hookWindow.load();
  if (hook != kNoWindow) postMessage(hook, WM_SHELLHOOK, code, toParam(window));
}

}  // namespace detail

}  // namespace brevanic::window
