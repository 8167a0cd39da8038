// What a folder row shows, lists and does when it is picked.

#include "presets/ZTreeViewItem.h"

#include "presets/PresetFiles.h"
#include "presets/PresetPaths.h"
#include "presets/ZTreeView.h"

#include <cwctype>

namespace
{
constexpr float nameFontFactor = 0.9f;    // of the row height
constexpr juce::uint8 guideLineAlpha = 0x66;
constexpr juce::uint8 selectionAlpha = 0x80;
constexpr int nameGap = 5;                // px between the indent and the name

bool isExistingFolder (const juce::String& path)
{
    return PresetPaths::absoluteFile (path).isDirectory();
}

/** The sub-folders the tree shows: real folders whose names do not begin with
    a full stop (hidden). A link inside the preset tree leads to a folder that
    the tree shows where it really is, and one that leads out of it (a system
    folder, a loop, several links to one folder) would be listed again below
    it, so the tree visits each real folder once by following no link at all.
    Read with one directory read: a folder holding thousands of presets is
    listed on every tree rebuild. */
juce::StringArray listableSubFolders (const juce::File& folder)
{
    auto names = PresetFiles::childNames (folder, true);
    names.strings.removeIf ([] (const juce::String& name) { return name.startsWithChar ('.'); });
    return names;
}

/** Folders first, then by the natural order of their names. */
struct FolderOrder
{
    static int compareElements (ZTreeViewItem* a, ZTreeViewItem* b)
    {
        const bool aIsFolder = isExistingFolder (a->getPath());

        if (aIsFolder != isExistingFolder (b->getPath()))
            return aIsFolder ? -1 : 1;

        return ZTreeViewItem::compareNatural (PresetPaths::folderName (a->getPath()),
                                              PresetPaths::folderName (b->getPath()));
    }
};

// The runtime library's wide-character tests, on the code point taken as a 16-bit value.
bool isDigitCharacter (juce::juce_wchar c)
{
    return std::iswdigit ((wint_t) (juce::uint16) c) != 0;
}

juce::uint16 lowerCase (juce::juce_wchar c)
{
    return (juce::uint16) std::towlower ((wint_t) (juce::uint16) c);
}
} // namespace

//==============================================================================
bool ZTreeViewItem::hasSubFolders (const juce::String& folderPath)
{
    const auto folder = PresetPaths::absoluteFile (folderPath);

    if (! folder.isDirectory())
        return false;

    return ! listableSubFolders (folder).isEmpty();
}

int ZTreeViewItem::compareNatural (const juce::String& a, const juce::String& b)
{
    auto pa = a.getCharPointer();
    auto pb = b.getCharPointer();

    while (! pa.isEmpty() && ! pb.isEmpty())
    {
        if (isDigitCharacter (*pa) && isDigitCharacter (*pb))
        {
            while (*pa == '0')
                ++pa;
            while (*pb == '0')
                ++pb;

            // A run too long for 64 bits wraps; its order is then arbitrary but consistent.
            juce::uint64 na = 0, nb = 0;
            for (; isDigitCharacter (*pa); ++pa)
                na = na * 10 + (juce::uint64) (*pa - '0');
            for (; isDigitCharacter (*pb); ++pb)
                nb = nb * 10 + (juce::uint64) (*pb - '0');

            if (na != nb)
                return (juce::int64) na < (juce::int64) nb ? -1 : 1;

            continue;
        }

        const auto la = lowerCase (*pa);
        const auto lb = lowerCase (*pb);

        if (la != lb)
            return la < lb ? -1 : 1;

        ++pa;
        ++pb;
    }

    if (pa.isEmpty() && pb.isEmpty())
        return 0;

    return pa.isEmpty() ? -1 : 1;
}

//==============================================================================
bool ZTreeViewItem::mightContainSubItems()
{
    return hasSubFolders (path);
}

juce::String ZTreeViewItem::getUniqueName() const
{
    return path;
}

void ZTreeViewItem::itemOpennessChanged (bool isNowOpen)
{
    // Closing keeps the children; opening lists the folder afresh.
    if (isNowOpen)
        listSubFolders();
}

void ZTreeViewItem::removeFolderChildren()
{
    for (int i = getNumSubItems(); --i >= 0;)
        if (getSubItem (i)->getUniqueName() != favouritesUniqueName)
            removeSubItem (i);
}

void ZTreeViewItem::listSubFolders()
{
    removeFolderChildren();

    const auto folder = PresetPaths::absoluteFile (path);

    for (const auto& name : listableSubFolders (folder))
        if (const auto subFolder = PresetPaths::childFile (folder, name); subFolder != juce::File())
            addSubItem (new ZTreeViewItem (subFolder.getFullPathName(), onSelect));

    requestParentLayout();

    if (getNumSubItems() >= 2)
    {
        FolderOrder order;
        sortSubItems (order);
    }
}

void ZTreeViewItem::requestParentLayout() const
{
    if (ownerView == nullptr)
        return;

    // The parent (the preset manager) gives every row its size in its layout.
    if (auto* parent = ownerView->getParentComponent())
    {
        juce::Component::SafePointer<juce::Component> safeParent (parent);
        juce::MessageManager::callAsync ([safeParent] {
            if (safeParent != nullptr)
                safeParent->resized();
        });
    }
}

//==============================================================================
void ZTreeViewItem::paintItem (juce::Graphics& g, int width, int height)
{
    // Only a tree paints its rows.
    if (ownerView == nullptr)
        return;

    const int indent = ownerView->getIndentSize();

    g.setFont (juce::Font ((float) height * nameFontFactor));

    const auto lineX = (float) (int) (0.5f * (float) indent);
    g.setColour (juce::Colours::white.withAlpha (guideLineAlpha));
    g.drawLine (lineX, 0.0f, lineX, (float) height, 1.0f);

    if (isSelected())
    {
        g.setColour (juce::Colours::lightgrey.withAlpha (selectionAlpha));
        g.fillRect (0, 0, width, height);
    }

    g.setColour (juce::Colours::white);
    g.drawText (PresetPaths::folderName (path), indent + nameGap, 0, juce::jmax (width, 0), height,
                juce::Justification::centredLeft, true);
}

void ZTreeViewItem::itemClicked (const juce::MouseEvent&)
{
    setSelected (true, true);

    if (onSelect)
        onSelect (PresetPaths::absoluteFile (path));
}

void ZTreeViewItem::itemSelectionChanged (bool isNowSelected)
{
    if (isNowSelected && onSelect)
        onSelect (PresetPaths::absoluteFile (path));
}
