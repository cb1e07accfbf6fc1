#pragma once

#include <memory>

#include "app/shell/HostedView.h"
#include "platform/View.h"

// Views of the platform layer (a GL view, for one) hosted in a frame through the toolkit's
// backend, which defines HostPlatformView.
namespace shell {

// Creates the view's window for `view` inside `parent`; null, with the reason reported,
// when the view refuses its window.
std::unique_ptr<HostedView> HostPlatformView(std::unique_ptr<platform::View> view,
                                             NativeWindow parent);

// The view class of a document template whose view is a V.
template <class V>
ViewClass PlatformViewClass()
{
    return [](NativeWindow parent) { return HostPlatformView(std::make_unique<V>(), parent); };
}

}  // namespace shell
