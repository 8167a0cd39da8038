#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

/** Points HOME at a fresh, empty folder below the current HOME for its
    lifetime, then restores HOME and deletes the folder. Every test that
    touches the preset root makes one before it constructs a processor, so
    tests never see each other's files even inside one test process. */
class ScopedTestHome
{
public:
    ScopedTestHome()
    {
        const char* current = std::getenv ("HOME");
        previous = current != nullptr ? juce::String (juce::CharPointer_UTF8 (current)) : juce::String();

        const auto base = previous.isNotEmpty() ? juce::File (previous)
                                                : juce::File::getSpecialLocation (juce::File::tempDirectory);
        folder = base.getNonexistentChildFile ("test-home", {}, false);
        folder.createDirectory();
        ::setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~ScopedTestHome()
    {
        if (previous.isNotEmpty())
            ::setenv ("HOME", previous.toRawUTF8(), 1);
        else
            ::unsetenv ("HOME");
        folder.deleteRecursively();
    }

    const juce::File& getFolder() const noexcept { return folder; }

private:
    juce::String previous;
    juce::File folder;
    JUCE_DECLARE_NON_COPYABLE (ScopedTestHome)
};
