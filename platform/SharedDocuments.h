#pragma once

#include <juce_core/juce_core.h>

/** Base folder of the preset tree and the user guides.

    On Linux this is the user's documents folder (it follows XDG_DOCUMENTS_DIR
    and falls back to ~/Documents): the system-wide documents folder the
    framework reports there (/opt) is not writable by a user. The answer is
    read from HOME each time, so tests can isolate themselves. Any thread. */
juce::File getSharedDocumentsFolder();
