#pragma once

// The browser is a panel of the editor: it draws its buttons with the editor's
// button look-and-feel and toggle class from gui/.
#include "gui/ButtonLAF.h"
#include "gui/ZToggleButton.h"
#include "presets/LookAndFeel_ZTree.h"
#include "presets/PresetLibrary.h"
#include "presets/SaveAsInlinePanel.h"
#include "presets/TreeEditorLAF.h"
#include "presets/WarningInlinePanel.h"
#include "presets/ZListBox.h"
#include "presets/ZListBoxModel.h"
#include "presets/ZTreeView.h"
#include "presets/ZTreeViewItem.h"

#include <functional>
#include <memory>

class PluginProcessor;

/** The preset browser: a name bar (the current preset's name between a
    previous and a next arrow, with a red dot while the preset has been
    modified) that the main view lays over itself, and, opened by a click on
    the name, a folder tree, the preset list, a row of file buttons and the
    inline panels that ask questions and take names.

    Every path it builds from a state, a preset file, a typed name or a drop
    stays inside the preset root. It talks to the processor only through the
    state block, three EXTRA entries (preset name, version, modified marker),
    the two modified flags and the processor's timer 0.

    Message thread only. */
class ZPresetManager : public juce::Component,
                       public juce::DragAndDropContainer,
                       public juce::Button::Listener,
                       public juce::Slider::Listener,
                       public juce::KeyListener,
                       public juce::MultiTimer
{
public:
    using SaveAsInlinePanel = ::SaveAsInlinePanel;
    using WarningInlinePanel = ::WarningInlinePanel;

    /** The processor is not owned and must outlive the manager. */
    explicit ZPresetManager (PluginProcessor* processorToUse);
    ~ZPresetManager() override;

    //==========================================================================
    // What the editor and the main view call.

    /** Opens (tree, list, buttons and overlay shown) or closes the browser. The
        name bar stays. */
    void setBrowserVisible (bool open);

    /** True while the browser is open. */
    bool isBrowserOpen() const { return closeButton.isVisible(); }

    /** Clears the modified marker (the red dot and its EXTRA entry) and restarts
        modified detection one second later. */
    void clearModifiedFlag();

    /** Shows the preset that the state names; nothing is loaded and the file
        need not exist. */
    void restoreCurrentPresetName();

    /** After the state was replaced (A/B): shows the preset the state names,
        with its folder in the tree and its row selected, and makes it the
        current one. */
    void syncToStatePreset();

    /** True when a direct child of the tree has the type "EXTRA" (exactly). */
    static bool hasExtraTree (const juce::ValueTree& state);

    //==========================================================================
    // Preset and folder operations (the buttons, arrows, keys and panels).

    void setCurrentPresetFile (const juce::File& file);
    void loadPresetFile (const juce::File& file);

    /** Loads the row delta rows from the selected one (no wrap-around). */
    void stepPreset (int delta);

    void promptOverwrite();
    void overwriteSelectedPreset();
    void toggleSaveAsPanel();
    void savePresetAs (const juce::String& name);
    void promptRename();
    void startRename();
    void toggleRenamePanel (const juce::String& text);
    void renameSelected (const juce::String& name);
    void promptDelete();
    void deleteSelected();
    void createNewFolder();

    /** A typed name made fit to be a file name in the listed folder: trimmed,
        without the characters file names cannot hold, control characters or
        full stops and spaces at either end. Empty when nothing is left. */
    static juce::String makeLegalPresetName (const juce::String& name);

    //==========================================================================
    // Tree maintenance.

    void rebuildTree (const juce::File& folderToShow);
    ZTreeViewItem* findItemForPath (ZTreeViewItem* startItem, const juce::String& path);
    void selectFolderItem (const juce::File& folder);
    void revealPresetFile (const juce::File& file);
    static void forEachItem (ZTreeViewItem* item, const std::function<void (ZTreeViewItem&)>& action);

    void onFolderSelected (const juce::File& folder);
    void onPresetNameClicked();
    bool handleTreeKey (const juce::KeyPress& key);
    bool handleListKey (const juce::KeyPress& key);

    //==========================================================================
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;

    /** The previous and next arrows; other buttons are ignored. */
    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override {}
    bool keyPressed (const juce::KeyPress&, juce::Component*) override { return false; }
    void timerCallback (int timerId) override;

    /** The favourites file's place: the maker's folder in the user's settings
        folder, "<product>_Presets.settings". */
    static juce::File getFavouritesFileLocation();

    //==========================================================================
    // Members in declared order; public so that the editor (presetChanged,
    // closeButton) and the tests can reach them.

    /** Set to 1 whenever a preset file becomes the current one; the editor's
        paint runs its preset-change refresh and sets it back to 0. */
    int presetChanged = 0;
    juce::File currentPresetFile;
    std::unique_ptr<juce::PropertiesFile> favouritesFile;
    std::function<void (const juce::File&)> folderCallback;
    LookAndFeel_ZTree treeLookAndFeel;
    juce::File presetRoot;
    ZTreeView folderTree;
    ZTreeViewItem* presetRootItem = nullptr;
    ZTreeViewItem* favouritesItem = nullptr;
    ZTreeViewItem* superRootItem = nullptr;
    ZListBoxModel presetListModel;
    ZListBox presetList;
    LAFs::ButtonLAF newFolderLookAndFeel { LAFs::ButtonLAF::textButtonStyle, false };
    ZToggleButton newFolderButton;
    LAFs::ButtonLAF deleteLookAndFeel { LAFs::ButtonLAF::textButtonStyle, false };
    ZToggleButton deleteButton;
    LAFs::ButtonLAF renameLookAndFeel { LAFs::ButtonLAF::textButtonStyle, false };
    ZToggleButton renameButton;
    LAFs::ButtonLAF closeLookAndFeel { LAFs::ButtonLAF::textButtonStyle, false };
    ZToggleButton closeButton;
    LAFs::ButtonLAF previousLookAndFeel { previousArrowStyle, false };
    ZToggleButton previousButton;
    LAFs::ButtonLAF nextLookAndFeel { nextArrowStyle, false };
    ZToggleButton nextButton;
    PluginProcessor* processor = nullptr;
    LAFs::ButtonLAF presetNameLookAndFeel { LAFs::ButtonLAF::textButtonStyle, false };
    ZToggleButton presetNameButton;
    float overlayAlpha = 0.0f;
    LAFs::ButtonLAF saveLookAndFeel { LAFs::ButtonLAF::textButtonStyle, false };
    ZToggleButton saveButton;
    WarningInlinePanel overwritePanel, deletePanel, renameWarningPanel;
    LAFs::ButtonLAF saveAsLookAndFeel { LAFs::ButtonLAF::textButtonStyle, false };
    ZToggleButton saveAsButton;
    TreeEditorLAF textFieldLookAndFeel;
    SaveAsInlinePanel saveAsPanel, renamePanel;

private:
    static constexpr int previousArrowStyle = 14;
    static constexpr int nextArrowStyle = 15;

    void setupButton (ZToggleButton& button, LAFs::ButtonLAF& buttonLook);
    void layoutButton (int designX, int designWidth, ZToggleButton& button, LAFs::ButtonLAF& buttonLook);

    /** Makes the three items of a new tree and shows them. */
    void buildTree();

    /** The file that the state's preset name denotes below the preset root;
        juce::File() when the state has none or names something outside. */
    juce::File getStatePresetFile();

    /** The list shows its folder or the favourites afresh. */
    void relistPresets();

    /** Selects the row of file when listed, scrolling to it. */
    void selectRowOf (const juce::File& file, bool scroll = true);

    /** The selected row's file when it is an existing preset file, else juce::File(). */
    juce::File getSelectedPresetFile() const;

    /** The listed folder when the list shows a folder below (or at) the preset root. */
    juce::File getListedFolder() const;

    /** After a folder was made, renamed or removed: lists folder, and shows it
        in a tree built afresh. */
    void showChangedFolder (const juce::File& folder);

    /** A notice shows the check mark alone, a question both buttons. */
    enum PanelMode { question, notice };

    /** Shows a message panel in a mode with a text. */
    static void showInPanel (WarningInlinePanel& panel, PanelMode mode, const juce::String& text);

    /** The processor's state block as a preset file holds it. */
    juce::MemoryBlock currentStateBlock();

    /** Shows the warning of a failed operation that has one; true when it failed. */
    static bool reportFailure (const PresetLibrary::Result& result);

    /** Replaces the state by a preset file's; false, with a warning and
        nothing changed, when the file holds no state block of this plug-in. */
    bool loadStateFrom (const juce::File& file);
    void hidePanels();
    void hideIfEnabled (juce::Component& panel);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZPresetManager)
};
