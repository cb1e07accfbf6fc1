#pragma once

#include <QSurfaceFormat>

#include <span>

#include "platform/PixelFormat.h"

// The pixel formats a Qt window offers, and how a format becomes a QSurfaceFormat and back.
// Qt picks the actual framebuffer configuration itself when the window's surface is made;
// these numbered formats are what a view can ask for, and what it asked for stays visible
// until a context shows what the surface really got.
namespace platform::qt {

// Numbered from 1 in this order.
std::span<const PixelFormatDescriptor> OfferedPixelFormats();

// The number of the offered format nearest to the request; every request gets one. A
// colour-index request gets the RGBA format nearest to its colour bits.
int ChooseOfferedFormat(const PixelFormatDescriptor& request);

// What a surface is asked for: 16 colour bits as 5-6-5, more as 8-8-8, the depth bits,
// the buffering, and the compatibility profile, since views draw with the fixed pipeline.
QSurfaceFormat ToSurfaceFormat(const PixelFormatDescriptor& format);

// A description of what a surface or context has: the flags of a window format that
// supports GL, RGBA pixels packed blue lowest, colour bits counted without alpha.
PixelFormatDescriptor FromSurfaceFormat(const QSurfaceFormat& format);

}  // namespace platform::qt
