// The preset browser as a component: construction, the tree and its folder selection, layout,
// painting, visibility, keys, timers and the modified marker. The operations on preset files
// and folders are in ZPresetManagerFiles.cpp.

#include "presets/ZPresetManager.h"

#include "platform/StoredPath.h"
#include "presets/FavoritesTreeItem.h"
#include "presets/PresetPaths.h"
#include "presets/PresetStore.h"
#include "presets/PresetWarning.h"
#include "presets/SuperRootItem.h"
#include "processor/ParameterIds.h"
#include "processor/PluginProcessor.h"
#include "processor/ProductConstants.h"

namespace
{
// Timers of the manager.
constexpr int dotRepaintTimer = 0;       // repaints the modified dot's square
// The processor's flag is polled, not announced, so the dot appears or goes with the next tick, up
// to half a second later.
constexpr int dotRepaintPeriodMs = 500;
constexpr int detectionRestartTimer = 2; // one shot: restarts the processor's modified detection
constexpr int detectionRestartDelayMs = 1000;

// The processor's modified-detection timer.
constexpr int processorModifiedTimer = 0;
constexpr int processorModifiedPeriodMs = 1000;

constexpr float openOverlayAlpha = 0.7f;
const juce::Colour panelBackground = juce::Colours::black.withAlpha ((juce::uint8) 0xE6);
const juce::Colour openOutline = juce::Colours::lightgrey.withAlpha ((juce::uint8) 0xB2);

// The name bar in design pixels of a 962 x 489 browser.
constexpr float designHalfWidth = 481.0f;
constexpr float nameBarHeightRatio = 22.5f / 244.5f; // 45 of 489
constexpr float overlayTop = 0.1f;
constexpr float dotSizeDivisor = 2.5f;               // the dot's diameter: the name button's height / 2.5

constexpr int bottomButtonCount = 6;
constexpr float rowHeightRatio = 0.08f;
constexpr float indentRatio = 0.03f;
constexpr float rowWidthRatio = 0.3f;

const juce::String extraType { "EXTRA" };

bool isPlain (const juce::KeyPress& key)
{
    // Only Shift, Ctrl and Alt count, so a key held with Command on macOS still passes as plain.
    const auto mods = key.getModifiers();
    return ! (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown());
}
} // namespace

//==============================================================================
ZPresetManager::ZPresetManager (PluginProcessor* processorToUse)
    : presetRoot (PresetStore::getPresetRoot()),
      folderTree (juce::String()),
      presetListModel (presetRoot),
      presetList ("File List"),
      processor (processorToUse)
{
    // Checked in debug builds only. The pointer is used without a test here, in painting and in
    // the timers, so it must not be null and must stay valid as long as this component does.
    jassert (processor != nullptr);

    if (presetRoot.getFullPathName().isEmpty() || ! presetRoot.exists())
        presetRoot.createDirectory();

    folderTree.setDefaultOpenness (true);
    folderTree.setLookAndFeel (&treeLookAndFeel);
    buildTree();

    presetListModel.rescanFolder (presetRoot);
    presetList.updateContent();
    presetListModel.onClick = [this] (const juce::File& file) {
        loadPresetFile (file);
        // onFolderSelected disables the button on entering the favourites, when no preset is
        // chosen yet; a clicked row gives it something to act on.
        if (presetListModel.isShowingFavorites())
            deleteButton.setEnabled (true);
    };
    presetListModel.onDoubleClick = [this] (const juce::File& file) {
        loadPresetFile (file);
        setBrowserVisible (false);
    };
    presetListModel.onFavoriteToggled = [this] (const juce::File&) {
        // In a folder view a toggle changes nothing but the star, which the model has repainted
        // already.
        if (! presetListModel.isShowingFavorites())
            return;

        presetList.selectRow (presetList.getSelectedRow (0));
        presetList.repaint();
        presetListModel.rescanFolder (presetListModel.getFolder());
        // Puts new items into the tree, so the favourites item is unselected afterwards and
        // selecting it below counts as a change. The empty folder means that no other item is
        // revealed.
        rebuildTree ({});

        if (favouritesItem != nullptr)
            favouritesItem->setSelected (true, true); // lists the favourites again
    };
    // Until this is set the model ignores clicks, as it needs the list to find the place in the
    // row that was hit.
    presetListModel.setListBox (&presetList);

    juce::PropertiesFile::Options options;
    // Name, suffix and folder are the same parts from which getFavouritesFileLocation builds its
    // path; change them together.
    options.applicationName = product::name + "_Presets";
    options.filenameSuffix = "settings";
    options.folderName = product::makerName;
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    // Star clicks write at once through saveFavorites, so this delay only matters for a change
    // that is still pending after a failed write.
    options.millisecondsBeforeSaving = 200;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    presetListModel.onFavoritesWriteFailed = [] {
        PresetWarning::show ("Favourites", "Couldn't save the favourites. Changes are kept until the plug-in is closed.");
    };
    presetListModel.onFavoritesKeptAside = [] (const juce::File& aside) {
        PresetWarning::show ("Favourites", "The favourites file could not be read. It was kept as '" + aside.getFileName() + "'.");
    };

    juce::File keptAside;
    favouritesFile = PresetLibrary::openFavourites (getFavouritesFileLocation(), options, keptAside);
    // Has to come before loadFavorites, which would leave the list empty without a settings file.
    presetListModel.setSettings (favouritesFile.get());
    presetListModel.loadFavorites();

    // The file was opened before the model knew it, so the model could not report this itself. Its
    // handler is called directly to show the same message.
    if (keptAside != juce::File())
        presetListModel.onFavoritesKeptAside (keptAside);

    addAndMakeVisible (folderTree);
    // Attached once the rows and the favourites are loaded, so the list's first rows come with
    // their stars.
    presetList.setModel (&presetListModel);
    addAndMakeVisible (presetList);
    folderTree.setColour (juce::TreeView::backgroundColourId, panelBackground);
    presetList.setColour (juce::ListBox::backgroundColourId, panelBackground);

    presetList.onKeyPress = [this] (const juce::KeyPress& key) { return handleListKey (key); };
    folderTree.onKeyPress = [this] (const juce::KeyPress& key) { return handleTreeKey (key); };

    // Children in this order, which is their z-order.
    setupButton (saveButton, saveLookAndFeel);
    saveButton.setButtonText ("Save");
    saveButton.onClick = [this] { promptOverwrite(); };

    addAndMakeVisible (overwritePanel);
    overwritePanel.setVisible (false);
    overwritePanel.onConfirm = [this] { overwriteSelectedPreset(); };
    // Cancelling lays the browser out again, whereas confirming runs the file operation.
    overwritePanel.onCancel = [this] { hideIfEnabled (overwritePanel); resized(); };

    setupButton (newFolderButton, newFolderLookAndFeel);
    newFolderButton.setButtonText ("New Folder");
    newFolderButton.onClick = [this] { createNewFolder(); };

    setupButton (deleteButton, deleteLookAndFeel);
    deleteButton.setButtonText ("Delete");
    deleteButton.onClick = [this] { promptDelete(); };

    addAndMakeVisible (deletePanel);
    deletePanel.setVisible (false);
    deletePanel.onConfirm = [this] { deleteSelected(); deletePanel.setVisible (false); };
    deletePanel.onCancel = [this] { hideIfEnabled (deletePanel); resized(); };

    addAndMakeVisible (renameWarningPanel);
    renameWarningPanel.setVisible (false);
    // The warning can only be dismissed: either button closes it together with the rename panel
    // behind it, and no rename is started here.
    renameWarningPanel.onConfirm = [this] { renamePanel.setVisible (false); renameWarningPanel.setVisible (false); };
    // Copies the handler as it is now, so this must stay below the assignment to onConfirm.
    renameWarningPanel.onCancel = renameWarningPanel.onConfirm;

    setupButton (renameButton, renameLookAndFeel);
    renameButton.setButtonText ("Rename");
    renameButton.onClick = [this] { promptRename(); };

    setupButton (closeButton, closeLookAndFeel);
    closeButton.setButtonText ("Close");
    closeButton.onClick = [this] { setBrowserVisible (false); };

    addAndMakeVisible (renamePanel);
    renamePanel.setVisible (false);
    renamePanel.textField.setLookAndFeel (&textFieldLookAndFeel);
    renamePanel.onSave = [this] (juce::String text) { renameSelected (text); renamePanel.setVisible (false); };
    renamePanel.onCancel = [this] { hideIfEnabled (renamePanel); resized(); };

    setupButton (saveAsButton, saveAsLookAndFeel);
    saveAsButton.setButtonText ("Save as");
    saveAsButton.onClick = [this] { toggleSaveAsPanel(); };

    addAndMakeVisible (saveAsPanel);
    saveAsPanel.setVisible (false);
    saveAsPanel.textField.setLookAndFeel (&textFieldLookAndFeel);
    saveAsPanel.onSave = [this] (juce::String text) { savePresetAs (text); };
    saveAsPanel.onCancel = [this] { hideIfEnabled (saveAsPanel); repaint(); };

    setWantsKeyboardFocus (true);
    // With at most one row selected, getSelectedRow (0) and getLastRowSelected mean the same row
    // in the handlers below.
    presetList.setMultipleSelectionEnabled (false);
    presetList.setRowSelectedOnMouseDown (true);
    presetList.setMouseMoveSelectsRows (false);

    setupButton (presetNameButton, presetNameLookAndFeel);
    presetNameButton.onClick = [this] { onPresetNameClicked(); };

    addKeyListener (this);
    restoreCurrentPresetName();

    setupButton (previousButton, previousLookAndFeel);
    previousLookAndFeel.setMomentary();
    setupButton (nextButton, nextLookAndFeel);
    nextLookAndFeel.setMomentary();

    setOpaque (false);
    // The component itself lets clicks through to what lies behind it, and only its children take
    // them. Otherwise the closed browser would block its whole area.
    setInterceptsMouseClicks (false, true);

    startTimer (dotRepaintTimer, dotRepaintPeriodMs);
    // Detection starts one delay after construction, by the same path as after clearModifiedFlag.
    startTimer (detectionRestartTimer, detectionRestartDelayMs);
    setBrowserVisible (false);

    // A state saved with a modified preset shows the dot again.
    processor->presetModified = processor->getExtraValue (ids::redDotState, extraType).toString().getIntValue() != 0;
}

ZPresetManager::~ZPresetManager()
{
    // The list refers to the model by plain pointer, so it lets go of it before the members are
    // destroyed.
    presetList.setModel (nullptr);
    presetList.updateContent();
    presetListModel.onDoubleClick = nullptr;
    folderTree.setLookAndFeel (nullptr);
    // Frees the root with all its sub-items; the three pointers below would otherwise be left
    // pointing at deleted items.
    folderTree.deleteRootItem();
    presetRootItem = favouritesItem = superRootItem = nullptr;

    // The model does not own the settings file, so its pointer is cleared before the file is
    // released.
    presetListModel.setSettings (nullptr);
    // Gives a change whose earlier write failed one last attempt.
    if (favouritesFile != nullptr && favouritesFile->needsToBeSaved())
        favouritesFile->saveIfNeeded();
    favouritesFile.reset();

    removeKeyListener (this);
    saveAsPanel.textField.setLookAndFeel (nullptr);
    renamePanel.textField.setLookAndFeel (nullptr);

    // A look-and-feel must not be destroyed while a component still uses it. Clearing them here
    // makes the order in which the members are destroyed irrelevant.
    for (auto* button : { &newFolderButton, &deleteButton, &renameButton, &closeButton, &previousButton,
                          &nextButton, &presetNameButton, &saveButton, &saveAsButton })
        button->setLookAndFeel (nullptr);
}

juce::File ZPresetManager::getFavouritesFileLocation()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile (product::makerName)
        .getChildFile (product::name + "_Presets.settings");
}

bool ZPresetManager::hasExtraTree (const juce::ValueTree& state)
{
    const juce::Identifier extra (extraType);

    // Only direct children are examined; a matching tree deeper down does not count.
    for (const auto& child : state)
        if (child.hasType (extra))
            return true;

    return false;
}

//==============================================================================
void ZPresetManager::setupButton (ZToggleButton& button, LAFs::ButtonLAF& buttonLook)
{
    button.setClickingTogglesState (true);
    // The button holds the look by reference only, so every button set up here also belongs in the
    // list at the end of the destructor.
    button.setLookAndFeel (&buttonLook);
    addAndMakeVisible (button);
    button.addListener (this);
}

void ZPresetManager::layoutButton (int designX, int designWidth, ZToggleButton& button, LAFs::ButtonLAF& buttonLook)
{
    // The factor is 1 at the design width of 962. At 1443 it is 1.5, which turns an x of 281 into
    // 421 and a width of 400 into 600, with fractions cut off.
    const auto scale = 0.5f * (float) getWidth() / designHalfWidth;
    button.setBounds ((int) ((float) designX * scale), 0, (int) ((float) designWidth * scale),
                      (int) ((float) getHeight() * nameBarHeightRatio));
    buttonLook.setSizes ((float) button.getWidth(), (float) button.getHeight(), 0, 0, 0, 0);
}

void ZPresetManager::hideIfEnabled (juce::Component& panel)
{
    if (panel.isEnabled())
        panel.setVisible (false);
}

void ZPresetManager::hidePanels()
{
    for (auto* panel : std::initializer_list<juce::Component*> { &saveAsPanel, &overwritePanel, &renamePanel,
                                                                  &deletePanel, &renameWarningPanel })
        panel->setVisible (false);
}

//==============================================================================
void ZPresetManager::setBrowserVisible (bool open)
{
    // The name button and the two step buttons are left out, so they stay visible while the
    // browser is closed. Opening shows the five panels as well, which is why onPresetNameClicked
    // calls hidePanels afterwards.
    for (auto* child : std::initializer_list<juce::Component*> { &folderTree, &presetList, &newFolderButton,
                                                                  &renameButton, &closeButton, &saveAsButton,
                                                                  &saveButton, &deleteButton, &saveAsPanel,
                                                                  &overwritePanel, &deletePanel, &renamePanel,
                                                                  &renameWarningPanel })
        child->setVisible (open);

    overlayAlpha = openOverlayAlpha * (open ? 1.0f : 0.0f);
    repaint();
    resized();
}

void ZPresetManager::onPresetNameClicked()
{
    const auto file = getStatePresetFile();

    // Without a display name the button keeps its text and currentPresetFile stays as it was.
    if (PresetPaths::displayName (file).isNotEmpty())
    {
        presetNameButton.setButtonText (PresetPaths::displayName (file));
        currentPresetFile = file;
    }

    // Done before the browser opens, so it comes up with the current preset's folder and row. A
    // file outside the preset root leaves the tree and the list unchanged.
    revealPresetFile (file);
    // The close button's visibility serves as the open state, here and in paintOverChildren.
    setBrowserVisible (! closeButton.isVisible());
    hidePanels();
    resized();

    // With the focus in the list the arrow keys step through the presets straight away; after
    // closing there is nothing to focus.
    if (presetList.isVisible())
        presetList.grabKeyboardFocus();
}

//==============================================================================
void ZPresetManager::clearModifiedFlag()
{
    // The flag is held twice: this value travels with the saved state and is read when a browser
    // is constructed, while presetModified is what painting looks at.
    processor->setExtraValue (0, ids::redDotState, extraType);
    processor->presetModified = false;
    processor->stopTimer (processorModifiedTimer);
    // Starting a timer that is already running begins its delay anew, so several clears in a row
    // lead to one restart, a second after the last.
    startTimer (detectionRestartTimer, detectionRestartDelayMs);
    processor->pendingModified = false;
}

void ZPresetManager::timerCallback (int timerId)
{
    if (timerId == dotRepaintTimer)
    {
        // Same divisor as in paintOverChildren, so the square covers the dot: a button 45 high
        // gives 18.
        const int side = (int) ((float) presetNameButton.getHeight() / dotSizeDivisor);
        repaint (presetNameButton.getX(), presetNameButton.getY(), side, side);
    }
    else if (timerId == detectionRestartTimer)
    {
        // One second after the last clear, so that the parameter changes of a
        // restored preset are not counted as modifications.
        stopTimer (detectionRestartTimer);
        processor->startTimer (processorModifiedTimer, processorModifiedPeriodMs);
    }
}

//==============================================================================
void ZPresetManager::buildTree()
{
    folderCallback = [this] (const juce::File& folder) { onFolderSelected (folder); };

    // The items are plain pointers. The two sub-items pass to their parent when added, but the
    // tree view does not own its root, so rebuildTree and the destructor free it.
    superRootItem = new SuperRootItem();
    favouritesItem = new FavoritesTreeItem (folderCallback);
    presetRootItem = new ZTreeViewItem (presetRoot.getFullPathName(), folderCallback);
    superRootItem->addSubItem (favouritesItem, 0);
    superRootItem->addSubItem (presetRootItem, 1);

    folderTree.setRootItem (superRootItem);
    // With the root hidden, the favourites and the preset root appear as the two top-level rows.
    folderTree.setRootItemVisible (false);
    superRootItem->setOpen (true);
    superRootItem->setSelected (true, true);
    presetRootItem->setOpen (true);

    // The items were added before the tree showed them, so the preset root
    // counts as open without having listed its folders; list them now.
    presetRootItem->itemOpennessChanged (true);
}

void ZPresetManager::rebuildTree (const juce::File& folderToShow)
{
    // Taken before the tree lets go of its root, since afterwards nothing would lead to the old
    // items any more. They are deleted when this function returns, with the new tree already in
    // place.
    const std::unique_ptr<ZTreeViewItem> previous (folderTree.getRootItem());
    folderTree.setRootItem (nullptr);
    superRootItem = favouritesItem = presetRootItem = nullptr;

    buildTree();

    // An empty path, or a folder without an item in the new tree, leaves the tree as buildTree set
    // it up.
    if (folderToShow.getFullPathName().isNotEmpty())
        if (auto* item = findItemForPath (superRootItem, folderToShow.getFullPathName()))
            ZTreeViewItem::revealInTree (*item);
}

ZTreeViewItem* ZPresetManager::findItemForPath (ZTreeViewItem* startItem, const juce::String& path)
{
    return ZTreeViewItem::findItemForPath (startItem, path);
}

void ZPresetManager::selectFolderItem (const juce::File& folder)
{
    if (auto* item = findItemForPath (superRootItem, folder.getFullPathName()))
        ZTreeViewItem::revealInTree (*item);
}

void ZPresetManager::revealPresetFile (const juce::File& file)
{
    // An empty, missing or foreign path changes nothing, so callers need no check of their own.
    if (file.getFullPathName().isEmpty() || ! file.exists() || ! PresetPaths::isWithin (presetRoot, file))
        return;

    if (file.isDirectory())
    {
        selectFolderItem (file);
        presetListModel.rescanFolder (file);
        presetList.updateContent();
        return;
    }

    const auto parent = file.getParentDirectory();

    if (! parent.isDirectory())
        return;

    selectFolderItem (parent);
    // Fills the list directly, so the rows are right even if the tree has no item for this folder.
    presetListModel.rescanFolder (parent);
    presetList.updateContent();
    // Comes last because the list must know the new rows first, and onFolderSelected clears the
    // row selection whenever it runs.
    selectRowOf (file);
}

void ZPresetManager::forEachItem (ZTreeViewItem* item, const std::function<void (ZTreeViewItem&)>& action)
{
    if (item == nullptr)
        return;

    // Parents are visited before their children. The action must not remove items, as the loop
    // goes on with the item's sub-items by index.
    action (*item);

    for (int i = 0; i < item->getNumSubItems(); ++i)
        forEachItem (item->getSubItem (i), action);
}

void ZPresetManager::onFolderSelected (const juce::File& folder)
{
    // The favourites entry reports a folder like every other item and is told apart by its path
    // alone.
    const bool favourites = folder.getFullPathName().equalsIgnoreCase (PresetPaths::favouritesFolder().getFullPathName());

    if (favourites)
        presetListModel.setShowFavorites (true);
    else
        presetListModel.rescanFolder (folder);

    // The favourites are not a folder in which another could be created. Delete is enabled again
    // as soon as a favourite is clicked or entered with the right arrow key.
    newFolderButton.setEnabled (! favourites);
    deleteButton.setEnabled (! favourites);

    presetList.updateContent();
    // A row number kept from the previous listing would now stand for a different file.
    presetList.deselectAllRows();
    resized();
    repaint();
}

//==============================================================================
void ZPresetManager::resized()
{
    const int W = getWidth();
    const int H = getHeight();

    // In design pixels the three buttons cover 247 to 277, 281 to 681 and 685 to 715, which leaves
    // 4 between neighbours.
    layoutButton (281, 400, presetNameButton, presetNameLookAndFeel);
    layoutButton (247, 30, previousButton, previousLookAndFeel);
    layoutButton (685, 30, nextButton, nextLookAndFeel);
    // Also the height of the bottom row, hence the two heights taken off below: with H at 500 it
    // is 46, and 408 remain for the tree and the list.
    const int nameH = presetNameButton.getHeight();

    const juce::Rectangle<int> panelArea ((int) ((float) W * 0.1f), (int) ((double) H * 0.3),
                                          (int) ((float) W * 0.8f), (int) ((float) H * 0.4f));
    for (auto* panel : std::initializer_list<juce::Component*> { &overwritePanel, &deletePanel, &renameWarningPanel,
                                                                  &saveAsPanel, &renamePanel })
        panel->setBounds (panelArea);

    const int halfWidth = (int) ((float) W * 0.5f);
    folderTree.setBounds (0, nameH, halfWidth, H - 2 * nameH);
    presetList.setBounds (halfWidth, nameH, halfWidth, H - 2 * nameH);

    folderTree.setIndentSize ((int) ((float) W * indentRatio));

    const int rowHeight = (int) ((float) H * rowHeightRatio);
    const int indent = folderTree.getIndentSize();
    forEachItem (superRootItem, [&] (ZTreeViewItem& item) {
        // The number of ancestors is the depth: 0 for the hidden root, 1 for the favourites and
        // the preset root, 2 for the folders directly below it.
        int depth = 0;
        for (auto* parent = item.getParentItem(); parent != nullptr; parent = parent->getParentItem())
            ++depth;

        // The sizes are stored in each item, so items made by rebuildTree take them up with the
        // next layout.
        item.itemHeight = rowHeight;
        // Each level adds one indent. At a width of 962 the indent is 28, so an item at depth 2
        // gets 288.6 + 56, cut to 344.
        item.itemWidth = (int) ((float) W * rowWidthRatio + (float) (indent * depth));
    });

    // The tree keeps its row positions until it is told of a change.
    if (superRootItem != nullptr)
        superRootItem->treeHasChanged();

    // Layout also runs during construction, when the height may still be 0; the list is given at
    // least one pixel per row.
    presetList.setRowHeight (juce::jmax (rowHeight, 1));
    presetList.updateContent();

    // Both arrays are matched by index and hold bottomButtonCount entries, so a new button needs a
    // change in all three places.
    ZToggleButton* bottomRow[] = { &newFolderButton, &saveButton, &saveAsButton, &renameButton, &deleteButton, &closeButton };
    LAFs::ButtonLAF* bottomLooks[] = { &newFolderLookAndFeel, &saveLookAndFeel, &saveAsLookAndFeel,
                                       &renameLookAndFeel, &deleteLookAndFeel, &closeLookAndFeel };

    for (int i = 0; i < bottomButtonCount; ++i)
    {
        // Each position is computed from the full width, so rounding does not add up: at 1000 the
        // buttons start at 0, 166, 333, 500, 666 and 833, each 166 wide.
        bottomRow[i]->setBounds ((int) ((float) W / (float) bottomButtonCount * (float) i), H - nameH,
                                 W / bottomButtonCount, nameH);
        bottomLooks[i]->setSizes ((float) bottomRow[i]->getWidth(), (float) nameH, 0, 0, 0, 0);
    }
}

void ZPresetManager::paint (juce::Graphics& g)
{
    // With the browser closed the alpha is 0, and the fill leaves no trace.
    g.setColour (juce::Colours::black.withAlpha (overlayAlpha));
    g.fillRect (0, (int) ((float) getHeight() * overlayTop), getWidth(), getHeight());
}

void ZPresetManager::paintOverChildren (juce::Graphics& g)
{
    if (closeButton.isVisible())
    {
        g.setColour (openOutline);
        // The rectangle is as high as the component but starts below the name bar, so its lower
        // edge falls outside and is clipped.
        g.drawRect (0, presetNameButton.getHeight(), getWidth(), getHeight(), 1);
    }

    // Drawn over the children because the name button would cover it, and independent of whether
    // the browser is open.
    if (processor->presetModified)
    {
        const auto diameter = (float) presetNameButton.getHeight() / dotSizeDivisor;
        g.setColour (juce::Colours::red);
        g.fillEllipse ((float) presetNameButton.getX(), (float) presetNameButton.getY(), diameter, diameter);
    }
}

//==============================================================================
bool ZPresetManager::keyPressed (const juce::KeyPress& key)
{
    // Ctrl+S saves over the selected preset without asking, other modifiers or not.
    if (key.getModifiers().isCtrlDown() && (key.getKeyCode() == 'S' || key.getKeyCode() == 's'))
    {
        overwriteSelectedPreset();
        return true;
    }

    // Other keys are left unused, so they can travel on to the parent.
    return false;
}

bool ZPresetManager::handleTreeKey (const juce::KeyPress& key)
{
    // A key press travels as far as Home and End may move: the tree clamps to its rows.
    constexpr int farAway = 0x3fffffff;

    // A key with Shift, Ctrl or Alt stays unused here, which leaves shortcuts such as Ctrl+S to
    // others.
    if (folderTree.getRootItem() == nullptr || ! isPlain (key))
        return false;

    const int code = key.getKeyCode();

    if (code == juce::KeyPress::upKey)        { folderTree.moveSelectedRow (-1); return true; }
    if (code == juce::KeyPress::downKey)      { folderTree.moveSelectedRow (1); return true; }
    if (code == juce::KeyPress::homeKey)      { folderTree.moveSelectedRow (-farAway); return true; }
    if (code == juce::KeyPress::endKey)       { folderTree.moveSelectedRow (farAway); return true; }
    if (code == juce::KeyPress::pageUpKey)    { folderTree.moveByPages (-1); return true; }
    if (code == juce::KeyPress::pageDownKey)  { folderTree.moveByPages (1); return true; }
    if (code == juce::KeyPress::returnKey)    return folderTree.toggleOpenSelectedItem();

    if (code == juce::KeyPress::rightKey)
    {
        const int last = presetList.getLastRowSelected();
        // Keeps the row that was selected last, or takes the first when there is none (-1).
        presetList.selectRow (last >= 0 ? last : 0);

        if (presetListModel.isShowingFavorites())
        {
            // In an empty list no row is selected, and getFileForRow answers -1 with juce::File().
            loadPresetFile (presetListModel.getFileForRow (presetList.getSelectedRow (0)));
            deleteButton.setEnabled (true);
        }
        else
        {
            stepPreset (0);
        }

        presetList.grabKeyboardFocus();
        return true;
    }

    return false;
}

bool ZPresetManager::handleListKey (const juce::KeyPress& key)
{
    // Modifiers are not looked at here, unlike in handleTreeKey, so Shift with an arrow key moves
    // the selection as well.
    const int code = key.getKeyCode();

    const auto loadSelectedRow = [this] {
        if (presetListModel.isShowingFavorites())
            loadPresetFile (presetListModel.getFileForRow (presetList.getSelectedRow (0)));
        else
            stepPreset (0);
    };

    if (code == juce::KeyPress::leftKey)
    {
        folderTree.grabKeyboardFocus();
        presetList.deselectAllRows();

        // No favourite is chosen any more, which returns the button to the state onFolderSelected
        // gives it.
        if (presetListModel.isShowingFavorites())
            deleteButton.setEnabled (false);
    }
    else if (code == juce::KeyPress::returnKey)
    {
        // Moving with the arrow keys has loaded the preset already, so Return only closes the
        // browser.
        setBrowserVisible (false);
        repaint();
        return true;
    }
    else if (code == juce::KeyPress::downKey)
    {
        const int rows = presetListModel.getNumRows();
        // With 5 rows, row 4 stays at 4, and no selection (-1) leads to row 0. Without rows the
        // result is -1, which selects nothing.
        presetList.selectRow (juce::jmin (juce::jmax (presetList.getLastRowSelected() + 1, 0), rows - 1));
        loadSelectedRow();
    }
    else if (code == juce::KeyPress::upKey)
    {
        // Row 0 stays at 0, and no selection gives -2, raised to 0. As with the down key, the load
        // step runs even when the row did not change.
        presetList.selectRow (juce::jmax (presetList.getLastRowSelected() - 1, 0));
        loadSelectedRow();
    }

    return false;
}
