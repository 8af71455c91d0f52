// The virtual slots of Display, Displayable and Command follow their declared lists: the
// image builder lays them out in declaration order, so these fail when a declaration moves.
#include <gtest/gtest.h>

#include "image_layout.h"

namespace {

namespace img = brevanic::image;
namespace object = img::java_lang_Object;
namespace displayable = img::javax_microedition_lcdui_Displayable;
namespace display = img::javax_microedition_lcdui_Display;
namespace command = img::javax_microedition_lcdui_Command;

// Object's own virtual slots come first.
constexpr std::uint32_t kFirst = object::kVirtualSlots;

// Each expected value is relative to Object's slot count, so a new virtual method on Object shifts
// both sides equally and these checks still hold. If Object had 11 slots, addCommand would be slot
// 11 and removeCommand slot 12. The constant names carry the method's signature: parameter types
// stand between _7 and _8, and the return type follows _8, so a changed signature breaks the build
// here even when the order is kept.
static_assert(displayable::kSlot_addCommand___7Ljavax_microedition_lcdui_Command_4_8V == kFirst + 0);
static_assert(displayable::kSlot_removeCommand___7Ljavax_microedition_lcdui_Command_4_8V == kFirst + 1);
static_assert(displayable::kSlot_removeCommandImpl___7Ljavax_microedition_lcdui_Command_4_8V == kFirst + 2);
static_assert(displayable::kSlot_notifyCommandsChanged___7_8V == kFirst + 3);
static_assert(displayable::kSlot_getCommandCount___7_8I == kFirst + 4);
static_assert(displayable::kSlot_getCommand___7I_8Ljavax_microedition_lcdui_Command_4 == kFirst + 5);
static_assert(displayable::kSlot_setCommandListener___7Ljavax_microedition_lcdui_CommandListener_4_8V == kFirst + 6);
static_assert(displayable::kSlot_setCommandListenerImpl___7Ljavax_microedition_lcdui_CommandListener_4_8V == kFirst + 7);
static_assert(displayable::kSlot_isShown___7_8Z == kFirst + 8);
static_assert(displayable::kSlot_setShown___7Ljavax_microedition_lcdui_Display_4Ljavax_microedition_lcdui_Item_4_8V == kFirst + 9);
static_assert(displayable::kSlot_show___7_8V == kFirst + 10);
// A method declared between show and hide would push hide to kFirst + 12. This line and the ones
// after it in the block would then fail, so the first failing assertion marks where the order
// diverged.
static_assert(displayable::kSlot_hide___7_8V == kFirst + 11);
static_assert(displayable::kSlot_getWidth___7_8I == kFirst + 12);
static_assert(displayable::kSlot_getHeight___7_8I == kFirst + 13);
static_assert(displayable::kSlot_setTicker___7Ljavax_microedition_lcdui_Ticker_4_8V == kFirst + 14);
static_assert(displayable::kSlot_getTicker___7_8Ljavax_microedition_lcdui_Ticker_4 == kFirst + 15);
static_assert(displayable::kSlot_setTitle___7Ljava_lang_String_4_8V == kFirst + 16);
static_assert(displayable::kSlot_getTitle___7_8Ljava_lang_String_4 == kFirst + 17);
static_assert(displayable::kSlot_sizeChanged___7II_8V == kFirst + 18);
static_assert(displayable::kSlot_fireCommandAction___7Ljavax_microedition_lcdui_Command_4_8V == kFirst + 19);
static_assert(displayable::kSlot_getDisplayableListener___7_8Lcom_vorx_midp_lcdui_DisplayablePeer_4 == kFirst + 20);
static_assert(displayable::kSlot_setData___7Ljava_lang_Object_4_8V == kFirst + 21);
static_assert(displayable::kSlot_fireSizeChanged___7II_8V == kFirst + 22);
// The total includes Object's slots. Offsets 0 to 22 make 23 slots, and a method appended after
// fireSizeChanged leaves every line above true, so only this one catches it.
static_assert(displayable::kVirtualSlots == kFirst + 23);

// Numbering starts again at kFirst because Display's slots also follow Object's directly. The same
// number therefore means different methods in different classes: kFirst + 0 is addCommand on a
// Displayable but setLookAndFeel on a Display.
static_assert(display::kSlot_setLookAndFeel___7Lcom_vorx_midp_lcdui_NativeUIPeer_4_8V == kFirst + 0);
static_assert(display::kSlot_isColor___7_8Z == kFirst + 1);
static_assert(display::kSlot_numColors___7_8I == kFirst + 2);
static_assert(display::kSlot_numAlphaLevels___7_8I == kFirst + 3);
static_assert(display::kSlot_getColor___7I_8I == kFirst + 4);
static_assert(display::kSlot_getBorderStyle___7Z_8I == kFirst + 5);
static_assert(display::kSlot_getBestImageWidth___7I_8I == kFirst + 6);
static_assert(display::kSlot_getBestImageHeight___7I_8I == kFirst + 7);
static_assert(display::kSlot_flashBacklight___7I_8Z == kFirst + 8);
static_assert(display::kSlot_vibrate___7I_8Z == kFirst + 9);
static_assert(display::kSlot_getCurrent___7_8Ljavax_microedition_lcdui_Displayable_4 == kFirst + 10);
// The two setCurrent overloads take separate slots and differ only in the parameter part of their
// names, so swapping their declarations fails both lines.
static_assert(display::kSlot_setCurrent___7Ljavax_microedition_lcdui_Displayable_4_8V == kFirst + 11);
static_assert(display::kSlot_setCurrent___7Ljavax_microedition_lcdui_Alert_4Ljavax_microedition_lcdui_Displayable_4_8V == kFirst + 12);
static_assert(display::kSlot_setCurrentItem___7Ljavax_microedition_lcdui_Item_4_8V == kFirst + 13);
static_assert(display::kSlot_callSerially___7Ljava_lang_Runnable_4_8V == kFirst + 14);
static_assert(display::kSlot_forceCurrent___7Ljavax_microedition_lcdui_Displayable_4_8V == kFirst + 15);
static_assert(display::kSlot_requestMIDletBackground___7_8V == kFirst + 16);
static_assert(display::kSlot_requestMIDletForeground___7_8V == kFirst + 17);
static_assert(display::kSlot_requestCallSerially___7Ljava_lang_Runnable_4_8V == kFirst + 18);
static_assert(display::kSlot_handleEvents___7_8V == kFirst + 19);
static_assert(display::kSlot_setObscured___7Z_8V == kFirst + 20);
static_assert(display::kSlot_control___7Z_8V == kFirst + 21);
static_assert(display::kSlot_setMIDletTrusted___7Z_8V == kFirst + 22);
static_assert(display::kSlot_refresh___7IIII_8V == kFirst + 23);
static_assert(display::kSlot_requestScreenRotation___7_8V == kFirst + 24);
// Offsets 0 to 24 give 25 slots beyond Object's.
static_assert(display::kVirtualSlots == kFirst + 25);

static_assert(command::kSlot_getLabel___7_8Ljava_lang_String_4 == kFirst + 0);
static_assert(command::kSlot_getLongLabel___7_8Ljava_lang_String_4 == kFirst + 1);
static_assert(command::kSlot_getCommandType___7_8I == kFirst + 2);
static_assert(command::kSlot_getPriority___7_8I == kFirst + 3);
// Displayable has a setData with the same signature at kFirst + 21. The two are unrelated slots,
// so a slot number is only meaningful together with its class.
static_assert(command::kSlot_setData___7Ljava_lang_Object_4_8V == kFirst + 4);
static_assert(command::kSlot_getData___7_8Ljava_lang_Object_4 == kFirst + 5);
// Offsets 0 to 5 give 6 slots; a method added after getData shows up only here.
static_assert(command::kVirtualSlots == kFirst + 6);

// The checks above run at compile time, so a wrong slot stops the build before this test can run.
// Its body has nothing left to verify and just gives the test run a named entry.
TEST(MidpLayout, SlotsFollowTheDeclarations) { SUCCEED(); }

}  // namespace
