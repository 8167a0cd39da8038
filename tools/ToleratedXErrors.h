#pragma once

#include <juce_core/juce_core.h>

/** A bare X server (Xvfb without a window manager) lacks atoms that window
    set-up asks for; Xlib's default handler would end the process on the
    harmless errors that follow. The handler is set through the libX11 that the
    framework has loaded. For the tools that open windows. */
inline void tolerateXErrors()
{
    using Handler = int (*) (void*, void*);
    using SetHandler = Handler (*) (Handler);
    static juce::DynamicLibrary x11;
    if (x11.open ("libX11.so.6"))
        if (auto set = reinterpret_cast<SetHandler> (x11.getFunction ("XSetErrorHandler")))
            set ([] (void*, void*) { return 0; });
}
