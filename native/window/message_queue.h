// Message queues: every thread that owns windows or takes messages has one, made on first
// use and closed when the thread ends (its windows are destroyed and every message still
// sent to it is answered 0).
//
// Posting appends to the queue of the window's thread and returns at once. Sending to a
// window of the calling thread calls its procedure directly; sending to a window of
// another thread queues the message for that thread and blocks until the procedure has
// answered (or replyMessage answered early). While a thread waits for such an answer it
// serves the messages sent to it, so two threads sending to each other do not block each
// other. A thread serves sent messages whenever it takes, peeks or waits for messages,
// also in nested loops (a modal loop inside a handler).
//
// Taking a message looks, in this order, at: sent messages (handled on the spot), posted
// messages in order, a quit request, the painting of the screen's damage (this thread
// paints the windows it owns, compositor.h), and due window timers (WM_TIMER).
#pragma once

#include <cstdint>

#include "window/types.h"

namespace brevanic::window {

// False for a dead window or a window whose thread has ended.
bool postMessage(Hwnd window, std::uint32_t message, WParam wParam, LParam lParam);
// To another thread's queue with no window; false when that thread has no open queue.
bool postThreadMessage(std::uintptr_t threadId, std::uint32_t message, WParam wParam,
                       LParam lParam);
// The procedure's answer; 0 for a dead window or when the window's thread ended first.
LResult sendMessage(Hwnd window, std::uint32_t message, WParam wParam, LParam lParam);

// Waits for the next message; false when it is WM_QUIT (`out` then holds it, wParam the
// exit code).
bool getMessage(Message& out);
// Takes (remove) or reads the next message without waiting; false when there is none.
bool peekMessage(Message& out, bool remove);
// Waits until a message can be taken.
void waitMessage();
// Calls the procedure of the message's window; answers its result (0 without a window).
LResult dispatchMessage(const Message& message);

// Asks the calling thread's loop to end: getMessage answers WM_QUIT with that code once
// the posted messages before it are taken.
void postQuitMessage(std::int32_t exitCode);

// Inside the handling of a message sent from another thread: answers the sender now,
// which continues; the handler's later result is dropped. False when no sent message is
// being handled or it has been answered.
bool replyMessage(LResult result);
// True while the calling thread handles a message sent from another thread.
bool inSendMessage();

}  // namespace brevanic::window
