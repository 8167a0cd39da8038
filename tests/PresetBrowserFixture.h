#pragma once

// A preset browser over a processor in a fresh HOME, with presets written from XML.

#include "PresetBrowserTestHelpers.h"
#include "presets/PresetStore.h"
#include "presets/ZPresetManager.h"
#include "processor/ParameterIds.h"
#include "processor/PluginProcessor.h"
#include "ScopedTestHome.h"
#include "StateTestHelpers.h"

#include <gtest/gtest.h>

#include <cstdlib>

class PresetBrowserFixture : public ::testing::Test
{
protected:
    PresetBrowserFixture()
    {
        tolerateXErrors();

        // Deleted presets go to the trash in the user's data folder: the test HOME's, never
        // one that the environment names.
        if (const char* dataHome = std::getenv ("XDG_DATA_HOME"))
            previousDataHome = dataHome;
        ::unsetenv ("XDG_DATA_HOME");
    }

    ~PresetBrowserFixture() override
    {
        presettest::takeWarnings();
        manager.reset();
        processor.reset();

        if (previousDataHome.isNotEmpty())
            ::setenv ("XDG_DATA_HOME", previousDataHome.toRawUTF8(), 1);
    }

    void SetUp() override
    {
        if (! presettest::hasDisplay())
            GTEST_SKIP() << "the browser's warning boxes need a display";
    }

    /** The processor (which writes the Default preset) and the browser over it. */
    void start()
    {
        makeProcessor();
        manager = std::make_unique<ZPresetManager> (processor.get());
        manager->setBounds (0, 0, 962, 489);
    }

    /** The processor alone (it writes the Default preset); start() makes it when needed. */
    PluginProcessor& makeProcessor()
    {
        if (processor == nullptr)
            processor = std::make_unique<PluginProcessor>();

        return *processor;
    }

    /** A preset below the root whose state sets the threshold to a value (dB). */
    juce::File preset (const juce::String& relativePath, float thresholdDb = -10.0f)
    {
        const auto file = root.getChildFile (relativePath);
        StateTestHelpers::writeBlock (file, StateTestHelpers::blockFromXml (
            "<Y52><PARAM id=\"gq_y52_threshold_sldr\" value=\"" + juce::String (thresholdDb) + "\"/></Y52>"));
        return file;
    }

    float threshold() const { return processor->apvts.getRawParameterValue (ids::threshold)->load(); }

    juce::String extra (const char* id) const { return processor->getExtraValue (id, "EXTRA").toString(); }

    void setStoredName (const juce::String& name) { makeProcessor().setExtraValue (name, ids::presetName, "EXTRA"); }

    ZListBoxModel& model() { return manager->presetListModel; }

    juce::StringArray listedNames()
    {
        juce::StringArray names;
        for (int row = 0; row < model().getNumRows(); ++row)
            names.add (model().getFileForRow (row).getFileName());
        return names;
    }

    /** Lists a folder as a click on its tree row would, and selects a row (or none). */
    void showFolder (const juce::File& folder, int row = -1)
    {
        manager->selectFolderItem (folder);
        manager->presetList.deselectAllRows();
        if (row >= 0)
            manager->presetList.selectRow (row);
    }

    void selectRowOf (const juce::File& file)
    {
        manager->presetList.selectRow (model().indexOfFile (file.getFullPathName()));
    }

    ZTreeViewItem* treeItem (const juce::File& folder)
    {
        return ZTreeViewItem::findItemForPath (manager->superRootItem, folder.getFullPathName());
    }

    juce::String previousDataHome;
    ScopedTestHome home;
    juce::File root { PresetStore::getPresetRoot() };
    std::unique_ptr<PluginProcessor> processor;
    std::unique_ptr<ZPresetManager> manager;
};
