/*
 * Asks the framework for the folder on each call, caching nothing.
 */
#include "platform/SharedDocuments.h"

juce::File getSharedDocumentsFolder()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
}
