#pragma once

// Tests that put windows on a bare X server (Xvfb without a window manager) trigger harmless
// X errors, such as a missing WM_STATE atom. Outside a standalone app the framework installs
// no X error handler, and Xlib's default one ends the process. This installs one that ignores
// them, on the libX11 that the framework has already loaded; without X it does nothing.

#include <juce_gui_basics/juce_gui_basics.h>

#include <dlfcn.h>

inline void tolerateXErrors()
{
    using ErrorHandler = int (*) (void* display, void* event);
    using SetErrorHandler = ErrorHandler (*) (ErrorHandler);

    juce::Desktop::getInstance(); // makes the framework open the display (and load libX11)

    if (auto* x11 = ::dlopen ("libX11.so.6", RTLD_NOW | RTLD_NOLOAD))
    {
        if (auto setHandler = reinterpret_cast<SetErrorHandler> (::dlsym (x11, "XSetErrorHandler")))
            setHandler ([] (void*, void*) { return 0; });

        ::dlclose (x11);
    }
}
