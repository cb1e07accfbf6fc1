#pragma once

#include <cstdint>

#include "platform/Fonts.h"
#include "platform/Palette.h"
#include "platform/PixelFormat.h"

// A window's device context: where its pixel format lives, where GL contexts are made
// current and buffers swapped, and what palette and font are selected into it.
namespace platform {

// An OpenGL rendering context. Made by a device context, deleted through one.
class GLContext {
public:
    virtual ~GLContext() = default;
};

class DeviceContext {
public:
    virtual ~DeviceContext() = default;  // releases the device context

    // Pixel formats are numbered from 1. choose returns 0 when nothing fits; describe
    // returns the highest format number, or 0 when the format cannot be described;
    // get returns 0 while no format is set.
    virtual int choosePixelFormat(const PixelFormatDescriptor& request) = 0;
    virtual bool setPixelFormat(int format, const PixelFormatDescriptor& request) = 0;
    virtual int describePixelFormat(int format, unsigned size, PixelFormatDescriptor* out) = 0;
    virtual int getPixelFormat() = 0;

    // Null when no context can be made. makeCurrent(nullptr) leaves no context current.
    virtual GLContext* createContext() = 0;
    virtual bool makeCurrent(GLContext* context) = 0;
    // Releases the context first where it is current.
    virtual bool deleteContext(GLContext* context) = 0;
    virtual bool swapBuffers() = 0;

    // Return what was selected before.
    virtual const Palette* selectPalette(const Palette* palette, bool forceBackground) = 0;
    virtual unsigned realizePalette() = 0;  // the number of entries mapped
    virtual const Font* selectFont(const Font* font) = 0;
    virtual const Font* selectedFont() const = 0;

    // Display lists from the glyphs of the selected font: list listBase + i draws the glyph
    // of code first + i at the raster position and moves the raster position on by its
    // advance. False, and no list compiled, when no font is selected or none of the glyphs
    // can be had. Needs this DC's GL context to be current.
    virtual bool useFontBitmaps(unsigned first, unsigned count, std::uint32_t listBase) = 0;
};

}  // namespace platform
