// Cost of the preset browser's steps on a large preset library, on the message
// thread: opening the browser, a Down key in the list, the next arrow, and a star
// click with many favourites. The library lives in a scratch HOME made once: 5,000
// presets in the root and 5,000 in one folder, 2,000 favourites. Each figure is the
// wall time of one step (ms). Run with a display (xvfb-run) like the editor tests.

#include "presets/PresetLibrary.h"
#include "presets/PresetPaths.h"
#include "presets/PresetStore.h"
#include "presets/ZPresetManager.h"
#include "processor/PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace
{
constexpr int presetsPerFolder = 5000;
constexpr int favouriteCount = 2000;

/** The scratch library and a browser over it, made on first use and kept for the run. */
struct Library
{
    Library()
    {
        home = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("y52-browser-bench", {}, false);
        home.createDirectory();
        ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        ::unsetenv ("XDG_DATA_HOME");
        ::unsetenv ("XDG_CONFIG_HOME");
        ::unsetenv ("XDG_DOCUMENTS_DIR");

        processor = std::make_unique<PluginProcessor>(); // writes the Default preset

        juce::MemoryBlock state;
        processor->getStateInformation (state);
        const auto root = PresetStore::getPresetRoot();
        folder = root.getChildFile ("Large");
        folder.createDirectory();

        juce::StringArray favourites;
        for (int i = 0; i < presetsPerFolder; ++i)
        {
            // Names in no particular order, as a folder of a real library holds them.
            const auto name = juce::String::toHexString ((int) ((unsigned) i * 2654435761u)) + " Preset " + juce::String (i);
            root.getChildFile (name + ".Y52Preset").replaceWithData (state.getData(), state.getSize());
            const auto inFolder = folder.getChildFile (name + ".Y52Preset");
            inFolder.replaceWithData (state.getData(), state.getSize());

            if (i < favouriteCount)
                favourites.add (inFolder.getFullPathName());
        }

        // The favourites file as a user with 2,000 favourites has it.
        juce::PropertiesFile::Options options;
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        juce::PropertiesFile settings (ZPresetManager::getFavouritesFileLocation(), options);
        settings.setValue ("favoritePresets", favourites.joinIntoString ("\n"));
        settings.saveIfNeeded();

        // Older than the file system's timestamp tick, as a library in use is.
        juce::Thread::sleep (300);

        manager = std::make_unique<ZPresetManager> (processor.get());
        manager->setBounds (0, 0, 962, 489);
        manager->setCurrentPresetFile (folder.getChildFile (juce::String::toHexString (0) + " Preset 0.Y52Preset"));
    }

    juce::File home, folder;
    std::unique_ptr<PluginProcessor> processor;
    std::unique_ptr<ZPresetManager> manager;
};

/** Deletes the scratch HOME at exit. The browser itself is left to the process's end:
    it must not outlive the framework's message manager, which main destroys first. */
struct ScratchHome
{
    ~ScratchHome()
    {
        if (folder != juce::File())
            folder.deleteRecursively();
    }

    juce::File folder;
};

Library& library()
{
    static ScratchHome scratch;
    static Library* instance = [] {
        auto* made = new Library();
        scratch.folder = made->home;
        return made;
    }();
    return *instance;
}

double milliseconds (juce::int64 start)
{
    return juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start) * 1000.0;
}

void BM_OpenBrowser (benchmark::State& state)
{
    auto& m = *library().manager;

    for (auto _ : state)
    {
        const auto start = juce::Time::getHighResolutionTicks();
        m.onPresetNameClicked(); // opens: the current preset's folder with 5,000 presets
        state.SetIterationTime (milliseconds (start) / 1000.0);
        m.setBrowserVisible (false);
    }
}

void BM_OpenBrowserAfterChange (benchmark::State& state)
{
    auto& m = *library().manager;

    // As after a preset was added or removed: the folder is read and sorted again.
    for (auto _ : state)
    {
        m.presetListModel.getLibrary().forgetListing();
        const auto start = juce::Time::getHighResolutionTicks();
        m.onPresetNameClicked();
        state.SetIterationTime (milliseconds (start) / 1000.0);
        m.setBrowserVisible (false);
    }
}

void BM_EditorOpen (benchmark::State& state)
{
    auto& lib = library();

    // The browser is made with the editor: it lists the root's 5,000 presets and builds the tree.
    for (auto _ : state)
    {
        const auto start = juce::Time::getHighResolutionTicks();
        auto browser = std::make_unique<ZPresetManager> (lib.processor.get());
        browser->setBounds (0, 0, 962, 489);
        state.SetIterationTime (milliseconds (start) / 1000.0);
    }
}

/** The list order of 5,000 names: 0 the exchange sort the list used before, 1 the library's. */
void BM_ListOrder (benchmark::State& state)
{
    juce::StringArray paths;
    for (int i = 0; i < presetsPerFolder; ++i)
        paths.add ("/p/" + juce::String::toHexString ((int) ((unsigned) i * 2654435761u)) + " Preset.Y52Preset");

    for (auto _ : state)
    {
        auto list = paths;

        if (state.range (0) == 0)
        {
            juce::StringArray names;
            for (const auto& path : list)
                names.add (PresetPaths::displayName (path));

            for (int pass = 0; pass < list.size() - 1; ++pass)
                for (int j = 1; j < list.size(); ++j)
                    if (names[j - 1].compareIgnoreCase (names[j]) >= 0)
                    {
                        names.strings.swap (j - 1, j);
                        list.strings.swap (j - 1, j);
                    }
        }
        else
        {
            PresetLibrary::sortByDisplayName (list);
        }

        benchmark::DoNotOptimize (list);
    }
}

void BM_DownKey (benchmark::State& state)
{
    auto& m = *library().manager;
    m.setBrowserVisible (true);
    m.presetListModel.rescanFolder (library().folder);
    m.presetList.updateContent();
    m.presetList.selectRow (0);

    for (auto _ : state)
    {
        if (m.presetList.getSelectedRow (0) >= m.presetListModel.getNumRows() - 1)
            m.presetList.selectRow (0);

        m.handleListKey (juce::KeyPress (juce::KeyPress::downKey));
    }

    m.setBrowserVisible (false);
}

void BM_NextArrow (benchmark::State& state)
{
    auto& m = *library().manager;

    for (auto _ : state)
        m.buttonClicked (&m.nextButton);
}

void BM_StarClick (benchmark::State& state)
{
    auto& m = *library().manager;
    auto& model = m.presetListModel;
    model.rescanFolder (library().folder);
    m.presetList.updateContent();
    const auto path = model.getFileForRow (model.getNumRows() - 1).getFullPathName();

    // What a click on a row's star does: toggle, save, refresh the list.
    for (auto _ : state)
    {
        if (model.isFavorite (path))
            model.removeFavorite (path);
        else
            model.addFavorite (path);

        m.presetList.updateContent();
    }

    state.counters["favourites"] = (double) model.getFavorites().size();
}
} // namespace

BENCHMARK (BM_OpenBrowser)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (10)->Repetitions (3);
BENCHMARK (BM_OpenBrowserAfterChange)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (10)->Repetitions (3);
BENCHMARK (BM_EditorOpen)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (5)->Repetitions (3);
BENCHMARK (BM_ListOrder)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond)->Iterations (1)->Repetitions (3);
BENCHMARK (BM_DownKey)->Unit (benchmark::kMillisecond)->Iterations (50)->Repetitions (3);
BENCHMARK (BM_NextArrow)->Unit (benchmark::kMillisecond)->Iterations (20)->Repetitions (3);
BENCHMARK (BM_StarClick)->Unit (benchmark::kMillisecond)->Iterations (50)->Repetitions (3);
