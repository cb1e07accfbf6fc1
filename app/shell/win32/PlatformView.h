#pragma once

#include <memory>

#include "platform/View.h"
#include "HostedView.h"

// Views of the platform layer (a GL view, for one) hosted in a frame as child windows of
// the Win32 backend.
namespace shell {

// Creates the view's window for `view` inside `parent`; null, with the reason reported,
// when the view refuses its window.
std::unique_ptr<HostedView> HostPlatformView(std::unique_ptr<platform::View> view, HWND__* parent);

// The view class of a document template whose view is a V.
template <class V>
ViewClass PlatformViewClass()
{
    return [](HWND__* parent) { return HostPlatformView(std::make_unique<V>(), parent); };
}

}  // namespace shell
