#pragma once
// What the program asks of the system it runs on, the desktop or a browser page: each platform's
// front-end files define these (desktop_device.cpp, browser_device.cpp).

#include <memory>

#include "platform/device/device.h"

namespace aloft {

// The device services of a window on this system.
std::unique_ptr<Device> makeSystemDevice();
// Whether saved progress can outlive this run here (a browser may refuse its storage).
bool progressCanBeKept();
// The progress store has just made its writes durable: the page copies them into its storage.
void progressFlushed();
// The run is over with this exit status, its output written: a page says so, and why on a fault.
void runEnded(int status);

}  // namespace aloft
