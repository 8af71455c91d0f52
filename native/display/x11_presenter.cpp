#include "display/x11_presenter.h"

#include <poll.h>
#include <sys/socket.h>
#include <xcb/xcb.h>
// The XKB header names a field "explicit", a C++ keyword.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "display/key_mapping.h"

namespace brevanic::display {

namespace {

// The keypad's keysyms (KP_Space .. KP_9 and the rest of the keypad block).
constexpr xcb_keysym_t kKeypadFirst = 0xff80, kKeypadLast = 0xffbd;

// The most pixel bytes one request of a frame carries: a whole screen at scale 2 goes out in
// some twenty requests through a buffer of this size, which stays in the heap's arena
// instead of a mapping of its own.
constexpr std::uint32_t kStripBytes = 64 * 1024;

// The window manager's size hints: minimum and maximum both the window's size.
void setFixedSize(xcb_connection_t* c, xcb_window_t window, std::uint32_t width,
                  std::uint32_t height) {
  std::uint32_t hints[18] = {};
  hints[0] = (1u << 4) | (1u << 5);  // program minimum and maximum size
  hints[5] = hints[7] = width;
  hints[6] = hints[8] = height;
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS,
                      XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
}

// Asks the server, through XKB, to send no release for a key's auto-repeat, only the
// repeated presses; false when it has no XKB or refuses. Without it a repeat is a release and
// a press with the same time stamp, which a real release and press made within the same
// millisecond (fast typing, xdotool) look like as well.
bool askDetectableRepeat(xcb_connection_t* c) {
  xcb_xkb_use_extension_reply_t* use =
      xcb_xkb_use_extension_reply(c, xcb_xkb_use_extension(c, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION), nullptr);
  if (use == nullptr) return false;
  const bool supported = use->supported != 0;
  std::free(use);
  if (!supported) return false;
  constexpr std::uint32_t kFlag = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
  xcb_xkb_per_client_flags_reply_t* flags = xcb_xkb_per_client_flags_reply(
      c, xcb_xkb_per_client_flags(c, XCB_XKB_ID_USE_CORE_KBD, kFlag, kFlag, 0, 0, 0), nullptr);
  if (flags == nullptr) return false;
  const bool set = (flags->value & kFlag) != 0;
  std::free(flags);
  return set;
}

// A client that uses XKB gets no core MappingNotify for the keyboard: it asks for XKB's map
// and new-keyboard events instead. Answers their event code, 0 when there are none.
std::uint8_t selectXkbMapEvents(xcb_connection_t* c) {
  const xcb_query_extension_reply_t* xkb = xcb_get_extension_data(c, &xcb_xkb_id);
  if (xkb == nullptr || !xkb->present) return 0;
  constexpr std::uint16_t kEvents =
      XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY;
  constexpr std::uint16_t kParts = 0xFF;  // every part of the map
  xcb_xkb_select_events(c, XCB_XKB_ID_USE_CORE_KBD, kEvents, 0, kEvents, kParts, kParts, nullptr);
  return xkb->first_event;
}

xcb_atom_t internAtom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return atom;
}

}  // namespace

struct X11Presenter::Connection {
  // One 8-bit channel placed at the top of a channel mask of the server's pixels.
  struct Channel {
    std::int32_t shift = 0;  // left shift of the 8-bit value (negative: right)
    std::uint32_t mask = 0;
    explicit Channel(std::uint32_t m = 0) : mask(m) {
      std::int32_t top = 31;
      while (top > 0 && (m & (1u << top)) == 0) --top;
      shift = top - 7;
    }
    std::uint32_t place(std::uint32_t value8) const {
      const std::uint32_t v = shift >= 0 ? value8 << shift : value8 >> -shift;
      return v & mask;
    }
  };

  xcb_connection_t* c = nullptr;
  xcb_window_t window = 0;
  xcb_gcontext_t gc = 0;
  std::uint8_t depth = 0;
  bool msbFirst = false;
  Channel red, green, blue;
  std::int32_t scale = 1;
  std::atomic<std::int32_t> width{0}, height{0};
  std::uint32_t maxRequestBytes = 0;
  xcb_atom_t deleteWindow = XCB_ATOM_NONE;
  // Whether the server sends no release for an auto-repeat (XKB's detectable auto-repeat):
  // a press of a key that is down is then a repeat, and every release is real.
  bool detectableRepeat = false;
  std::uint8_t xkbEvent = 0;  // the code of XKB's events, 0 without them
  xcb_keycode_t minKeycode = 0;
  xcb_keycode_t maxKeycode = 0;
  std::uint8_t keysymsPerKeycode = 0;
  std::vector<xcb_keysym_t> keysyms;
  std::uint16_t numLockMask = 0;  // the modifier that Num_Lock sets, 0 for none
  // The server's pixel of a 5-6-5 value, as the bytes go out (the server's order), is the
  // OR of the two halves' entries: its high byte's and its low byte's. Every channel is
  // only shifted and masked on its way, so the halves' bits never mix; 2 KB instead of a
  // 256 KB table of every value.
  std::array<std::uint32_t, 256> pixelOfHigh{};
  std::array<std::uint32_t, 256> pixelOfLow{};
  // The pixels of the strip being sent, kept between frames: as large as the largest strip
  // sent (kStripBytes at most, unless one window row is larger).
  std::vector<std::uint32_t> strip;

  std::uint32_t serverPixel(std::uint16_t p) const {
    const std::uint32_t rgb = graphics::rgbFrom565(p);
    const std::uint32_t word = red.place(rgb >> 16 & 0xFF) | green.place(rgb >> 8 & 0xFF) |
                               blue.place(rgb & 0xFF);
    std::uint8_t bytes[4];
    for (int b = 0; b < 4; ++b) bytes[b] = static_cast<std::uint8_t>(word >> (msbFirst ? 24 - 8 * b : 8 * b));
    std::uint32_t pixel;
    std::memcpy(&pixel, bytes, 4);
    return pixel;
  }

  void makePixelTable() {
    for (std::uint32_t b = 0; b < 256; ++b) {
      pixelOfHigh[b] = serverPixel(static_cast<std::uint16_t>(b << 8));
      pixelOfLow[b] = serverPixel(static_cast<std::uint16_t>(b));
    }
  }

  ~Connection() {
    if (c != nullptr) xcb_disconnect(c);
  }

  xcb_keysym_t keysym(xcb_keycode_t code, std::uint32_t level) const {
    if (code < minKeycode || level >= keysymsPerKeycode) return 0;
    const std::size_t index = std::size_t(code - minKeycode) * keysymsPerKeycode + level;
    return index < keysyms.size() ? keysyms[index] : 0;
  }

  // The keyboard and modifier mappings, read again whenever they change (a program such as
  // xdotool binds a spare key to each character it types that the keyboard lacks).
  void loadKeyboardMapping() {
    xcb_get_keyboard_mapping_reply_t* mapping = xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, minKeycode, static_cast<std::uint8_t>(maxKeycode - minKeycode + 1)),
        nullptr);
    if (mapping != nullptr) {
      keysymsPerKeycode = mapping->keysyms_per_keycode;
      const xcb_keysym_t* all = xcb_get_keyboard_mapping_keysyms(mapping);
      keysyms.assign(all, all + xcb_get_keyboard_mapping_keysyms_length(mapping));
      std::free(mapping);
    }
    numLockMask = 0;
    xcb_get_modifier_mapping_reply_t* modifiers =
        xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr);
    if (modifiers == nullptr) return;
    const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(modifiers);
    const int perModifier = modifiers->keycodes_per_modifier;
    for (int m = 0; m < 8; ++m)
      for (int k = 0; k < perModifier; ++k)
        if (codes[m * perModifier + k] != 0 && keysym(codes[m * perModifier + k], 0) == kNumLock)
          numLockMask = static_cast<std::uint16_t>(1u << m);
    std::free(modifiers);
  }

  static constexpr xcb_keysym_t kNumLock = 0xff7f;
};

std::unique_ptr<X11Presenter> X11Presenter::open(const char* displayName, std::int32_t width,
                                                 std::int32_t height, std::int32_t scale, const std::string& title,
                                                 DeviceInput& input, std::string& error) {
  auto connection = std::make_unique<Connection>();
  int screenNumber = 0;
  connection->c = xcb_connect(displayName, &screenNumber);
  xcb_connection_t* c = connection->c;
  if (xcb_connection_has_error(c)) {
    error = std::string("cannot connect to the X server ") + (displayName ? displayName : "");
    return nullptr;
  }
  const xcb_setup_t* setup = xcb_get_setup(c);
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
  for (int i = 0; i < screenNumber && screens.rem > 0; ++i) xcb_screen_next(&screens);
  if (screens.rem == 0) {
    error = "the X server has no such screen";
    return nullptr;
  }
  const xcb_screen_t* screen = screens.data;
  const xcb_visualtype_t* visual = nullptr;
  for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem > 0 && !visual;
       xcb_depth_next(&depths)) {
    for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem > 0;
         xcb_visualtype_next(&visuals)) {
      if (visuals.data->visual_id == screen->root_visual) visual = visuals.data;
    }
  }
  std::uint8_t bitsPerPixel = 0;
  for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem > 0;
       xcb_format_next(&formats)) {
    if (formats.data->depth == screen->root_depth) bitsPerPixel = formats.data->bits_per_pixel;
  }
  if (visual == nullptr || visual->_class != XCB_VISUAL_CLASS_TRUE_COLOR || bitsPerPixel != 32) {
    error = "the X server's screen is not true colour with 32 bits per pixel";
    return nullptr;
  }
  connection->depth = screen->root_depth;
  connection->msbFirst = setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
  connection->red = Connection::Channel(visual->red_mask);
  connection->green = Connection::Channel(visual->green_mask);
  connection->blue = Connection::Channel(visual->blue_mask);
  connection->makePixelTable();
  connection->scale = scale;
  connection->width = width;
  connection->height = height;
  connection->maxRequestBytes = xcb_get_maximum_request_length(c) * 4;

  const xcb_window_t window = xcb_generate_id(c);
  connection->window = window;
  const std::uint32_t values[] = {
      screen->black_pixel,
      XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE |
          XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
          XCB_EVENT_MASK_BUTTON_1_MOTION | XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_FOCUS_CHANGE};
  const auto w = static_cast<std::uint16_t>(width * scale);
  const auto h = static_cast<std::uint16_t>(height * scale);
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, w, h, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                    XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                      static_cast<std::uint32_t>(title.size()), title.data());
  static constexpr char kClass[] = "brevanic\0Brevanic";
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                      sizeof kClass, kClass);
  const xcb_atom_t protocols = internAtom(c, "WM_PROTOCOLS");
  connection->deleteWindow = internAtom(c, "WM_DELETE_WINDOW");
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, protocols, XCB_ATOM_ATOM, 32, 1,
                      &connection->deleteWindow);
  setFixedSize(c, window, w, h);
  connection->gc = xcb_generate_id(c);
  xcb_create_gc(c, connection->gc, window, 0, nullptr);

  connection->detectableRepeat = askDetectableRepeat(c);
  if (connection->detectableRepeat) connection->xkbEvent = selectXkbMapEvents(c);
  connection->minKeycode = setup->min_keycode;
  connection->maxKeycode = setup->max_keycode;
  connection->loadKeyboardMapping();
  xcb_map_window(c, window);
  xcb_flush(c);
  if (xcb_connection_has_error(c)) {
    error = "the X server closed the connection";
    return nullptr;
  }
  return std::unique_ptr<X11Presenter>(new X11Presenter(std::move(connection), input));
}

X11Presenter::X11Presenter(std::unique_ptr<Connection> connection, DeviceInput& input)
    : connection_(std::move(connection)), input_(input) {
  reader_ = std::thread([this] { readInput(); });
}

X11Presenter::~X11Presenter() {
  // The input thread waits inside xcb: shutting the connection's socket down ends its wait
  // whatever became of the window (closed from outside, it takes no message any more).
  stopping_.store(true, std::memory_order_release);
  shutdown(xcb_get_file_descriptor(connection_->c), SHUT_RDWR);
  if (reader_.joinable()) reader_.join();
}

std::uint32_t X11Presenter::windowId() const { return connection_->window; }

void X11Presenter::resize(std::int32_t width, std::int32_t height) {
  Connection& x = *connection_;
  x.width = width;
  x.height = height;
  const std::uint32_t w = static_cast<std::uint32_t>(width * x.scale);
  const std::uint32_t h = static_cast<std::uint32_t>(height * x.scale);
  setFixedSize(x.c, x.window, w, h);
  const std::uint32_t values[] = {w, h};
  xcb_configure_window(x.c, x.window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
  xcb_flush(x.c);
  exposed_ = true;
}

void X11Presenter::markChanged(const window::Rect& area) {
  std::lock_guard lock(changedMutex_);
  changed_ = window::unite(changed_, area);
}

void X11Presenter::show(window::Screen& screen, bool force) {
  const bool exposed = exposed_.exchange(false);
  window::Rect area;
  {
    std::lock_guard lock(changedMutex_);
    area = changed_;
    changed_ = {};
  }
  if (!force && !exposed && area.empty()) return;
  screen.read([&](const graphics::ImageSurface& s) {
    const window::Rect whole{0, 0, s.width, s.height};
    put(s, force || exposed ? whole : window::intersect(area, whole));
  });
}

void X11Presenter::put(const graphics::ImageSurface& s, const window::Rect& area) {
  Connection& x = *connection_;
  if (area.empty()) return;
  const std::int32_t scale = x.scale;
  const std::int32_t width = area.width() * scale;
  const std::size_t rowWords = std::size_t(width);
  // Strips of whole window rows, converted into the kept buffer, each one request of at most
  // kStripBytes (far below a server's limit, which is 16 MB with big requests) and no more
  // rows than the area has: the buffer follows what is drawn, 64 KB at most
  // unless one row of the window is larger.
  const std::uint32_t requestBytes = std::min<std::uint32_t>(x.maxRequestBytes - 64, kStripBytes);
  const std::int32_t rowsPerRequest = std::max<std::int32_t>(
      scale, static_cast<std::int32_t>(requestBytes / (rowWords * 4)) / scale * scale);
  const std::int32_t rowsPerStrip = std::min(rowsPerRequest, area.height() * scale);
  const std::int32_t screenRowsPerStrip = rowsPerStrip / scale;
  x.strip.resize(rowWords * std::size_t(rowsPerStrip));
  const std::uint32_t* high = x.pixelOfHigh.data();
  const std::uint32_t* low = x.pixelOfLow.data();
  for (std::int32_t top = area.top; top < area.bottom; top += screenRowsPerStrip) {
    const std::int32_t screenRows = std::min(screenRowsPerStrip, area.bottom - top);
    std::uint32_t* out = x.strip.data();
    for (std::int32_t y = top; y < top + screenRows; ++y) {
      const std::uint16_t* row = graphics::surfaceRow(s, y) + area.left;
      std::uint32_t* first = out;
      if (scale == 1) {
        for (std::int32_t i = 0; i < area.width(); ++i) *out++ = high[row[i] >> 8] | low[row[i] & 0xFF];
      } else {
        for (std::int32_t i = 0; i < area.width(); ++i) {
          const std::uint32_t pixel = high[row[i] >> 8] | low[row[i] & 0xFF];
          for (std::int32_t k = 0; k < scale; ++k) *out++ = pixel;
        }
      }
      for (std::int32_t k = 1; k < scale; ++k, out += rowWords)
        std::memcpy(out, first, rowWords * 4);
    }
    const std::int32_t rows = screenRows * scale;
    xcb_put_image(x.c, XCB_IMAGE_FORMAT_Z_PIXMAP, x.window, x.gc, static_cast<std::uint16_t>(width),
                  static_cast<std::uint16_t>(rows), static_cast<std::int16_t>(area.left * scale),
                  static_cast<std::int16_t>(top * scale), 0, x.depth,
                  static_cast<std::uint32_t>(rowWords * 4 * std::size_t(rows)),
                  reinterpret_cast<const std::uint8_t*>(x.strip.data()));
  }
  xcb_flush(x.c);
}

void X11Presenter::readInput() {
  Connection& x = *connection_;
  const auto pressOrRelease = [&](const xcb_key_press_event_t* e, bool down) {
    xcb_keysym_t plain = x.keysym(e->detail, 0);
    xcb_keysym_t shifted = x.keysym(e->detail, 1);
    if (shifted == 0) shifted = plain;
    // With Num Lock on, a keypad key's second keysym (its digit) is the one it types.
    if ((e->state & x.numLockMask) != 0 && shifted >= kKeypadFirst && shifted <= kKeypadLast) plain = shifted;
    // The modifiers as the event carries them: the state when the key went down, however
    // late this thread reads it.
    const bool shift = (e->state & XCB_MOD_MASK_SHIFT) != 0;
    const bool control = (e->state & XCB_MOD_MASK_CONTROL) != 0;
    const MappedKey mapped = mapKey(plain, shifted, shift, control);
    if (mapped.request != MappedKey::Request::none) {
      if (!down) return;
      if (mapped.request == MappedKey::Request::rotate) input_.rotate();
      if (mapped.request == MappedKey::Request::toggleForeground) input_.toggleForeground();
      if (mapped.request == MappedKey::Request::showTaskManager) input_.showTaskManager();
      if (mapped.request == MappedKey::Request::help) input_.help();
      return;
    }
    // A key with a character but no virtual key of its own is released too, or the window
    // system would take its next press for a repeat and a canvas would never see it go up;
    // the X keycode names the key, so that two such keys held at once are two keys.
    if (mapped.reachesWindows())
      input_.key(down, mapped.virtualKey, down ? mapped.character : 0, mapped.keypad, e->detail);
  };
  const auto penAt = [&](DeviceInput::Pen pen, std::int16_t px, std::int16_t py) {
    input_.pen(pen, px / x.scale, py / x.scale);
  };
  xcb_generic_event_t* held = nullptr;  // read ahead of a key release
  const int xfd = xcb_get_file_descriptor(x.c);
  for (;;) {
    // Waiting inside xcb, never on the socket alone: the UI thread's requests read the
    // events that arrive meanwhile into xcb's queue, where a wait on the socket would not
    // see them (the last keys of a burst stayed there until the next event came).
    xcb_generic_event_t* event = held != nullptr ? held : xcb_wait_for_event(x.c);
    held = nullptr;
    if (event == nullptr) {
      if (!stopping_.load(std::memory_order_acquire)) input_.close();
      return;
    }
    switch (event->response_type & 0x7F) {
      case XCB_EXPOSE:
        exposed_ = true;
        input_.repaint();
        break;
      case XCB_KEY_PRESS:
        pressOrRelease(reinterpret_cast<xcb_key_press_event_t*>(event), true);
        break;
      case XCB_KEY_RELEASE: {
        const auto* release = reinterpret_cast<xcb_key_release_event_t*>(event);
        if (x.detectableRepeat) {
          pressOrRelease(release, false);
          break;
        }
        xcb_generic_event_t* next = xcb_poll_for_event(x.c);
        if (next == nullptr) {
          // The server sends a repeat's press right behind its release: give it a moment.
          pollfd fd = {xfd, POLLIN, 0};
          poll(&fd, 1, 2);
          next = xcb_poll_for_event(x.c);
        }
        const auto* press = reinterpret_cast<xcb_key_press_event_t*>(next);
        if (next != nullptr && (next->response_type & 0x7F) == XCB_KEY_PRESS &&
            press->detail == release->detail && press->time == release->time) {
          pressOrRelease(press, true);  // the server's auto-repeat: the key stays down
          std::free(next);
        } else {
          pressOrRelease(release, false);
          held = next;
        }
        break;
      }
      case XCB_FOCUS_OUT:
        // The keys held now are released where the keyboard went: released here, or the next
        // press of each would come as a repeat of a key never let go.
        if (reinterpret_cast<xcb_focus_out_event_t*>(event)->detail != XCB_NOTIFY_DETAIL_POINTER)
          input_.releaseKeys();
        break;
      case XCB_BUTTON_PRESS: {
        const auto* e = reinterpret_cast<xcb_button_press_event_t*>(event);
        if (e->detail == 1) penAt(DeviceInput::Pen::down, e->event_x, e->event_y);
        break;
      }
      case XCB_BUTTON_RELEASE: {
        const auto* e = reinterpret_cast<xcb_button_release_event_t*>(event);
        if (e->detail == 1) penAt(DeviceInput::Pen::up, e->event_x, e->event_y);
        break;
      }
      case XCB_MOTION_NOTIFY: {
        const auto* e = reinterpret_cast<xcb_motion_notify_event_t*>(event);
        if ((e->state & XCB_BUTTON_MASK_1) != 0) penAt(DeviceInput::Pen::move, e->event_x, e->event_y);
        break;
      }
      case XCB_MAPPING_NOTIFY:
        if (reinterpret_cast<xcb_mapping_notify_event_t*>(event)->request != XCB_MAPPING_POINTER)
          x.loadKeyboardMapping();
        break;
      case XCB_DESTROY_NOTIFY:
        // Destroyed from outside: closed as well.
        if (reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window == x.window) input_.close();
        break;
      case XCB_CLIENT_MESSAGE: {
        const auto* e = reinterpret_cast<xcb_client_message_event_t*>(event);
        if (e->format == 32 && e->data.data32[0] == x.deleteWindow) input_.close();
        break;
      }
      default:
        // XKB's map and new-keyboard events stand for MappingNotify.
        if (x.xkbEvent != 0 && (event->response_type & 0x7F) == x.xkbEvent) x.loadKeyboardMapping();
        break;
    }
    std::free(event);
  }
}

}  // namespace brevanic::display
