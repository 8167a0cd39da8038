// The editor's settings menu, the user guides, "Set Default Size" and the
// about box.

#include "gui/PluginEditor.h"

#include "gui/StoredSettings.h"
#include "platform/SharedDocuments.h"
#include "processor/ParameterIds.h"
#include "processor/PluginProcessor.h"

namespace
{
// One row ties a menu id to the tail of a file name: "DE" with "_D.pdf" ends the name in
// "-DE_D.pdf". The row's position matters too, because buildUserGuidePaths and userGuideFor use
// one index for both this table and userGuidePaths.
struct UserGuide
{
    int menuId;
    const char* language;
    const char* form;
};

// In the order of PluginEditor::userGuidePaths.
constexpr UserGuide userGuides[] {
    { PluginEditor::menuGuidePrintEnglish, "EN", ".pdf" },  { PluginEditor::menuGuidePrintGerman, "DE", ".pdf" },
    { PluginEditor::menuGuidePrintJapanese, "JA", ".pdf" }, { PluginEditor::menuGuideDarkEnglish, "EN", "_D.pdf" },
    { PluginEditor::menuGuideDarkGerman, "DE", "_D.pdf" },  { PluginEditor::menuGuideDarkJapanese, "JA", "_D.pdf" },
};

// The global theme option as stored.
constexpr int globalThemeDark = 1, globalThemeBright = 2, globalThemePreset = 3;

constexpr int warningWidth = 300, warningHeight = 200;

// The blurred picture of the editor behind the about box.
constexpr int blurKernelSize = 7;
constexpr float blurRadius = 3.0f;
} // namespace

// Rebuilds the member menu from scratch, so the theme tick follows the stored option at each call.
// Without the clear, a second call would append the items again. The returned reference is to
// settingsMenu itself, whose content lasts until the next call.
juce::PopupMenu& PluginEditor::buildSettingsMenu()
{
    settingsMenu.clear();
    settingsMenu.addItem (menuAbout, "About");

    juce::PopupMenu print, dark, guides;
    print.addItem (menuGuidePrintEnglish, "English");
    print.addItem (menuGuidePrintGerman, "German");
    print.addItem (menuGuidePrintJapanese, "Japanese");
    dark.addItem (menuGuideDarkEnglish, "English");
    dark.addItem (menuGuideDarkGerman, "German");
    dark.addItem (menuGuideDarkJapanese, "Japanese");
    guides.addSubMenu ("Print Mode", print);
    guides.addSubMenu ("Dark Mode", dark);
    settingsMenu.addSubMenu ("User Guide", guides);

    const int option = StoredSettings::readWhole (pluginProcessor, ids::globalTheme);
    juce::PopupMenu themes;
    themes.addItem (menuThemeBright, "Bright", true, option == globalThemeBright);
    themes.addItem (menuThemeDark, "Dark", true, option == globalThemeDark);
    // Any stored value other than the bright and dark codes counts as Preset, so one of the three
    // items is ticked even when the option holds, say, 0.
    themes.addItem (menuThemePreset, "Preset", true, option != globalThemeBright && option != globalThemeDark);
    settingsMenu.addSubMenu ("Theme Settings", themes);

    settingsMenu.addItem (menuSetDefaultSize, "Set Default Size");
    return settingsMenu;
}

void PluginEditor::handleSettingsMenuResult (int id)
{
    switch (id)
    {
        case menuAbout:
            pluginProcessor.updateSystemInfo();
            showVersionWindow();
            break;

        case menuGuidePrintEnglish: case menuGuidePrintGerman: case menuGuidePrintJapanese:
        case menuGuideDarkEnglish: case menuGuideDarkGerman: case menuGuideDarkJapanese:
            openUserGuide (userGuideFor (id));
            break;

        case menuSetDefaultSize:
            saveSizeAsDefault ((float) getWidth(), (float) getHeight());
            mainView.storeSizeInState();
            break;

        case menuThemeBright: case menuThemeDark: case menuThemePreset:
        {
            // Menu ids and stored codes run in different orders, so the mapping is spelled out: id
            // 21 (Bright) stores 2, id 22 (Dark) stores 1 and id 23 (Preset) stores 3.
            const int value = id == menuThemeBright ? globalThemeBright
                            : id == menuThemeDark   ? globalThemeDark
                                                    : globalThemePreset;
            StoredSettings::writeWhole (pluginProcessor, ids::globalTheme, value);
            pluginProcessor.writeExtraToAllPresets (value, ids::globalTheme, product::extraType);
            mainView.applyTheme();
            pluginProcessor.viewUpdatePending = true;
            break;
        }

        default:
            break; // dismissed, or no item of this menu
    }
}

// Only composes the names; whether a guide exists is checked in openUserGuide, at the moment it is
// asked for.
void PluginEditor::buildUserGuidePaths()
{
    const auto folder = getSharedDocumentsFolder().getChildFile (product::makerFolder + product::name + "/User Guides");
    for (size_t i = 0; i < userGuidePaths.size(); ++i)
        userGuidePaths[i] = folder.getChildFile (product::name + " User Guide-" + userGuides[i].language
                                                 + userGuides[i].form)
                                .getFullPathName();
}

// Id 13, for example, matches the fifth row and gives userGuidePaths[4], the German dark guide.
// The paths must have been built first, since the entries start out empty.
juce::File PluginEditor::userGuideFor (int menuId) const
{
    for (size_t i = 0; i < userGuidePaths.size(); ++i)
        if (userGuides[i].menuId == menuId)
            return juce::File (userGuidePaths[i]);
    return {};
}

// The warning covers an id without a guide, a file that is not there and an empty openDocument,
// which would throw if it were called.
void PluginEditor::openUserGuide (const juce::File& file)
{
    if (file != juce::File() && file.existsAsFile() && openDocument != nullptr)
        openDocument (file);
    else
        showMissingFileWarning();
}

// Does not wait for the user: launchAsync returns at once and the window deletes itself when
// dismissed, so the returned pointer must not be kept or deleted. The label passes to the dialog
// through setOwned, and it is sized beforehand because the window takes its size from its content.
juce::DialogWindow* PluginEditor::showMissingFileWarning()
{
    auto label = std::make_unique<juce::Label> (juce::String(), "File does not exist!");
    label->setJustificationType (juce::Justification::centred);
    label->setColour (juce::Label::textColourId, juce::Colours::whitesmoke);
    label->setSize (warningWidth, warningHeight);

    juce::DialogWindow::LaunchOptions options;
    options.content.setOwned (label.release());
    options.dialogTitle = "WARNING";
    options.dialogBackgroundColour = juce::Colours::darkgrey;
    options.useNativeTitleBar = true;
    options.resizable = true;
    options.escapeKeyTriggersCloseButton = true;
    options.useBottomRightCornerResizer = false;
    return options.launchAsync();
}

void PluginEditor::saveSizeAsDefault (float width, float height)
{
    // The window size as it is now, also into a Default preset that held no
    // size yet (which would otherwise receive the design size instead).
    pluginProcessor.writeExtraToDefaultPreset ((int) width, ids::width, product::extraType);
    pluginProcessor.writeExtraToDefaultPreset ((int) height, ids::height, product::extraType);
}

// Only prepares the backdrop and raises a request flag; the about box itself is not made visible
// here.
void PluginEditor::showVersionWindow()
{
    const auto fresh = createComponentSnapshot (getLocalBounds(), true, 1.0f);
    versionWindowRequested = 1;

    // Images share their pixels when assigned, so a real copy is made: the blur reads from one
    // picture while it writes to the other, and both must have the same size and format.
    snapshot = fresh.createCopy();
    juce::ImageConvolutionKernel blur (blurKernelSize);
    blur.createGaussianBlur (blurRadius);
    blur.applyToImage (snapshot, fresh, getLocalBounds());
}
