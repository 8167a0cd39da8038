// Test entry point: isolates HOME before JUCE (or anything else) resolves the
// documents or settings folders, so no test ever touches the real user's files.

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

int main (int argc, char** argv)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "y52-test-home-XXXXXX").string();
    if (::mkdtemp (pattern.data()) == nullptr)
        return 3;

    ::setenv ("HOME", pattern.c_str(), 1);
    ::unsetenv ("XDG_CONFIG_HOME");
    ::unsetenv ("XDG_DOCUMENTS_DIR");
    ::unsetenv ("XDG_DATA_HOME"); // the trash lives below it

    testing::InitGoogleTest (&argc, argv);

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }

    std::error_code ignored;
    std::filesystem::remove_all (pattern, ignored);
    return result;
}
