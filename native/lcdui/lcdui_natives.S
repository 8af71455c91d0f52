@ The natives of javax.microedition.lcdui's Graphics, Image and Font, of the Nokia
@ DirectGraphics implementation and of the form window's peer: each symbol the class
@ image binds a native to enters its C++ body through the kernel's trampoline.
        .syntax unified
        .arm
        .text
#include "kernel/arm/context_offsets.inc"

        KERNEL_ENTRY native_javax_microedition_lcdui_Font__initMetrics___7_8V, brevanic_lcdui_fontInitMetrics
        KERNEL_ENTRY native_javax_microedition_lcdui_Font__measure___7Ljava_lang_String_4_3CIII_8I, brevanic_lcdui_fontMeasure
        KERNEL_ENTRY native_javax_microedition_lcdui_Graphics__copyArea___7IIIIIII_8V, brevanic_lcdui_copyArea
        KERNEL_ENTRY native_javax_microedition_lcdui_Graphics__drawArc___7IIIIII_8V, brevanic_lcdui_drawArc
        KERNEL_ENTRY native_javax_microedition_lcdui_Graphics__drawChar___7CIII_8V, brevanic_lcdui_drawChar
        KERNEL_ENTRY native_javax_microedition_lcdui_Graphics__drawChars___7_3CIIIII_8V, brevanic_lcdui_drawChars
        KERNEL_ENTRY native_javax_microedition_lcdui_Graphics__drawImage___7Ljavax_microedition_lcdui_Image_4III_8V, brevanic_lcdui_drawImage
        KERNEL_ENTRY native_javax_microedition_lcdui_Graphics__drawLine___7IIII_8V, brevanic_lcdui_drawLine
        KERNEL_ENTRY native_javax_microedition_lcdui_Graphics__drawRGB___7_3IIIIIIIZ_8V, brevanic_lcdui_drawRGB
        KERNEL_ENTRY native_javax_microedition_lcdui_Graphics__drawRect___7IIII_8V, brevanic_lcdui_drawRect
        KERNEL_ENTRY native_javax_microedition_lcdui_Graphics__drawRegion___7Ljavax_microedition_lcdui_Image_4IIIIIIII_8V, brevanic_lcdui_drawRegion
        KERNEL_ENTRY native_javax_microedition_lcdui_Graphics__drawRoundRect___7IIIIII_8V, brevanic_lcdui_drawRoundRect
        KERNEL_ENTRY native_javax_microedition_lcdui_Graphics__drawString___7Ljava_lang_String_4III_8V, brevanic_lcdui_drawString
        KERNEL_ENTRY native_javax_microedition_lcdui_Graphics__drawSubstring___7Ljava_lang_String_4IIIII_8V, brevanic_lcdui_drawSubstring
        KERNEL_ENTRY native_javax_microedition_lcdui_Graphics__fillArc___7IIIIII_8V, brevanic_lcdui_fillArc
        KERNEL_ENTRY native_javax_microedition_lcdui_Graphics__fillRect___7IIII_8V, brevanic_lcdui_fillRect
        KERNEL_ENTRY native_javax_microedition_lcdui_Graphics__fillRoundRect___7IIIIII_8V, brevanic_lcdui_fillRoundRect
        KERNEL_ENTRY native_javax_microedition_lcdui_Graphics__fillTriangle___7IIIIII_8V, brevanic_lcdui_fillTriangle
        KERNEL_ENTRY native_javax_microedition_lcdui_Image__finalize___7_8V, brevanic_lcdui_finalize
        KERNEL_ENTRY native_javax_microedition_lcdui_Image__getRGB___7_3IIIIIII_8V, brevanic_lcdui_getRGB
        KERNEL_ENTRY native_javax_microedition_lcdui_ImageImpl__createBlank___7II_8V, brevanic_lcdui_createBlank
        KERNEL_ENTRY native_javax_microedition_lcdui_ImmutableImage__copyOf___7Ljavax_microedition_lcdui_Image_4_8V, brevanic_lcdui_copyOf
        KERNEL_ENTRY native_javax_microedition_lcdui_ImmutableImage__copyRegion___7Ljavax_microedition_lcdui_Image_4IIIII_8V, brevanic_lcdui_copyRegion
        KERNEL_ENTRY native_javax_microedition_lcdui_ImmutableImage__decode___7_3BII_8V, brevanic_lcdui_decode
        KERNEL_ENTRY native_javax_microedition_lcdui_ImmutableImage__setArgb___7_3IIIZ_8V, brevanic_lcdui_setArgb
        KERNEL_ENTRY native_com_vorx_nokia_NokiaGraphicsImpl__drawImage___7Ljavax_microedition_lcdui_Graphics_4Ljavax_microedition_lcdui_Image_4IIII_8V, brevanic_nokia_drawImage
        KERNEL_ENTRY native_com_vorx_nokia_NokiaGraphicsImpl__drawPolygon___7Ljavax_microedition_lcdui_Graphics_4_3II_3IIIIZ_8V, brevanic_nokia_drawPolygon
        KERNEL_ENTRY native_com_vorx_nokia_NokiaGraphicsImpl__drawShorts___7Ljavax_microedition_lcdui_Graphics_4_3SZIIIIIIII_8V, brevanic_nokia_drawShorts
        KERNEL_ENTRY native_com_vorx_nokia_NokiaGraphicsImpl__drawTriangle___7Ljavax_microedition_lcdui_Graphics_4IIIIIIIZ_8V, brevanic_nokia_drawTriangle
        KERNEL_ENTRY native_com_vorx_nokia_NokiaGraphicsImpl__getShorts___7Ljavax_microedition_lcdui_Graphics_4_3SIIIIIII_8V, brevanic_nokia_getShorts
        KERNEL_ENTRY native_com_vorx_nokia_NokiaGraphicsImpl__setColorAlpha___7Ljavax_microedition_lcdui_Graphics_4I_8V, brevanic_nokia_setColorAlpha
        KERNEL_ENTRY native_com_vorx_midp_lcdui_FormNatives__addCommand___7Ljava_lang_String_4Ljava_lang_String_4III_8V, brevanic_forms_addCommand
        KERNEL_ENTRY native_com_vorx_midp_lcdui_FormNatives__addItemCommand___7ILjava_lang_String_4Ljava_lang_String_4III_8V, brevanic_forms_addItemCommand
        KERNEL_ENTRY native_com_vorx_midp_lcdui_FormNatives__alertTimeout___7Z_8V, brevanic_forms_alertTimeout
        KERNEL_ENTRY native_com_vorx_midp_lcdui_FormNatives__beep___7I_8V, brevanic_forms_beep
        KERNEL_ENTRY native_com_vorx_midp_lcdui_FormNatives__commitItem___7I_8V, brevanic_forms_commitItem
        KERNEL_ENTRY native_com_vorx_midp_lcdui_FormNatives__createCustomItem___7Ljava_lang_String_4III_3Ljava_lang_String_4_3II_8I, brevanic_forms_createCustomItem
        KERNEL_ENTRY native_com_vorx_midp_lcdui_FormNatives__createEventQueue___7_8V, brevanic_forms_createEventQueue
        KERNEL_ENTRY native_com_vorx_midp_lcdui_FormNatives__createStringItem___7Ljava_lang_String_4Ljava_lang_String_4II_3Ljava_lang_String_4_3II_8I, brevanic_forms_createStringItem
        KERNEL_ENTRY native_com_vorx_midp_lcdui_FormNatives__customItemHeight___7I_8I, brevanic_forms_customItemHeight
        KERNEL_ENTRY native_com_vorx_midp_lcdui_FormNatives__customItemWidth___7I_8I, brevanic_forms_customItemWidth
        KERNEL_ENTRY native_com_vorx_midp_lcdui_FormNatives__destroyEventQueue___7_8V, brevanic_forms_destroyEventQueue
        KERNEL_ENTRY native_com_vorx_midp_lcdui_FormNatives__displayableHeight___7Z_8I, brevanic_forms_displayableHeight
        KERNEL_ENTRY native_com_vorx_midp_lcdui_FormNatives__flush___7Ljavax_microedition_lcdui_Image_4IIII_8V, brevanic_forms_flush
        KERNEL_ENTRY native_com_vorx_midp_lcdui_FormNatives__focusItem___7I_8V, brevanic_forms_focusItem
        KERNEL_ENTRY native_com_vorx_midp_lcdui_FormNatives__getColor___7I_8I, brevanic_forms_getColor
        KERNEL_ENTRY native_com_vorx_midp_lcdui_FormNatives__invalidateCustomItem___7III_8V, brevanic_forms_invalidateCustomItem
        KERNEL_ENTRY native_com_vorx_midp_lcdui_FormNatives__nextCommandId___7_8I, brevanic_forms_nextCommandId
        KERNEL_ENTRY native_com_vorx_midp_lcdui_FormNatives__paintCustomItem___7ILjavax_microedition_lcdui_Image_4_8V, brevanic_forms_paintCustomItem
        KERNEL_ENTRY native_com_vorx_midp_lcdui_FormNatives__removeCommand___7I_8V, brevanic_forms_removeCommand
        KERNEL_ENTRY native_com_vorx_midp_lcdui_FormNatives__removeItemCommand___7II_8V, brevanic_forms_removeItemCommand
        KERNEL_ENTRY native_com_vorx_midp_lcdui_FormNatives__replaceItems___7IIII_8V, brevanic_forms_replaceItems
        KERNEL_ENTRY native_com_vorx_midp_lcdui_FormNatives__resetScreen___7_8V, brevanic_forms_resetScreen
        KERNEL_ENTRY native_com_vorx_midp_lcdui_FormNatives__screenHeight___7_8I, brevanic_forms_screenHeight
        KERNEL_ENTRY native_com_vorx_midp_lcdui_FormNatives__screenWidth___7_8I, brevanic_forms_screenWidth
        KERNEL_ENTRY native_com_vorx_midp_lcdui_FormNatives__setAlertImage___7Ljavax_microedition_lcdui_Image_4_8Z, brevanic_forms_setAlertImage
        KERNEL_ENTRY native_com_vorx_midp_lcdui_FormNatives__setAlertString___7Ljava_lang_String_4_8Z, brevanic_forms_setAlertString
        KERNEL_ENTRY native_com_vorx_midp_lcdui_FormNatives__setCommands___7_3Ljava_lang_String_4_3I_8V, brevanic_forms_setCommands
        KERNEL_ENTRY native_com_vorx_midp_lcdui_FormNatives__setDefaultItemCommand___7II_8V, brevanic_forms_setDefaultItemCommand
        KERNEL_ENTRY native_com_vorx_midp_lcdui_FormNatives__setEventTarget___7I_8V, brevanic_forms_setEventTarget
        KERNEL_ENTRY native_com_vorx_midp_lcdui_FormNatives__setFullScreenMode___7IZ_8V, brevanic_forms_setFullScreenMode
        KERNEL_ENTRY native_com_vorx_midp_lcdui_FormNatives__setItemLabel___7ILjava_lang_String_4_8V, brevanic_forms_setItemLabel
        KERNEL_ENTRY native_com_vorx_midp_lcdui_FormNatives__setItemLayout___7II_8V, brevanic_forms_setItemLayout
        KERNEL_ENTRY native_com_vorx_midp_lcdui_FormNatives__setScreenSize___7II_8V, brevanic_forms_setScreenSize
        KERNEL_ENTRY native_com_vorx_midp_lcdui_FormNatives__setStringItemText___7ILjava_lang_String_4_8V, brevanic_forms_setStringItemText
        KERNEL_ENTRY native_com_vorx_midp_lcdui_FormNatives__setTicker___7Ljava_lang_String_4_8V, brevanic_forms_setTicker
        KERNEL_ENTRY native_com_vorx_midp_lcdui_FormNatives__setTitle___7Ljava_lang_String_4_8V, brevanic_forms_setTitle
        KERNEL_ENTRY native_com_vorx_midp_lcdui_FormNatives__showScreen___7ILjava_lang_String_4Ljava_lang_String_4_3Ljava_lang_String_4_3IZLjava_lang_String_4Ljavax_microedition_lcdui_Image_4_8I, brevanic_forms_showScreen
        KERNEL_ENTRY native_com_vorx_midp_lcdui_FormNatives__traverseCustomItem___7IZI_8V, brevanic_forms_traverseCustomItem
