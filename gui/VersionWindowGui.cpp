/*
 * Lays out and paints the about box from fractions of its current size, so the logo, text and link
 * keep their proportions at other sizes. The constructor sets the reference size and loads the
 * logo, resized places the link, and paint draws the rest from the text that getInfoText
 * assembles.
 */
#include "gui/VersionWindowGui.h"

#include "gui/Artwork.h"
#include "processor/PluginProcessor.h"
#include "processor/ProductConstants.h"

namespace
{
const juce::String makerWebAddress { "https://korvex-tessavo.example" };

constexpr float backgroundAlpha = 0.8f;
constexpr float cornerRatio = 0.02f;            // of the width
constexpr float fontSizeAtReference = 15.0f;    // at the reference height
constexpr float logoSideRatio = 0.3f, logoCentreXRatio = 0.2f;
constexpr float linkWidthRatio = 0.6f, linkHeightRatio = 0.07f, linkCentreYRatio = 0.95f;
constexpr float textWidthOfHeight = 0.8f;
constexpr int maximumLines = 10;
} // namespace

VersionWindowGui::VersionWindowGui (PluginProcessor& p)
    : juce::AudioProcessorEditor (p),
      link (makerWebAddress, juce::URL (makerWebAddress)),
      versionText (product::versionText),
      buildDateText (__DATE__),   // "Mmm dd yyyy", the day padded with a space
      processor (&p)
{
    // Calls resized at once; that works before the link is a child because members are constructed
    // before this body runs.
    setSize (referenceWidth, referenceHeight);
    logo = ArtworkFrames (Artwork::Picture::logo, Artwork::brightTheme, 1);
    // The framework's dark blue does not read on the black box.
    link.setColour (juce::HyperlinkButton::textColourId, juce::Colours::lightskyblue);
    addAndMakeVisible (link);
}

VersionWindowGui::~VersionWindowGui() = default;

void VersionWindowGui::resized()
{
    // At 500 by 250 the link is 300 by 17, with its corner at (100, 229).
    const int w = (int) (linkWidthRatio * (float) getWidth()), h = (int) (linkHeightRatio * (float) getHeight());
    link.setBounds ((int) (0.5f * (float) getWidth()) - w / 2, (int) (linkCentreYRatio * (float) getHeight()) - h / 2,
                    w, h);
}

juce::String VersionWindowGui::getInfoText() const
{
    // Cutting to seven characters turns a name such as "Windows 11" into "Windows"; a shorter name
    // stays whole.
    return product::name + " v" + versionText + "\n\nBuild date: " + buildDateText + "\n\n" + processor->wrapperName
           + " plug-in for " + processor->osName.substring (0, osNameCharacters);
}

void VersionWindowGui::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (juce::Colours::black);
    // Has to follow setColour, which would replace this opacity with the colour's own alpha.
    g.setOpacity (backgroundAlpha);
    g.fillRoundedRectangle (bounds, cornerRatio * bounds.getWidth());
    g.setOpacity (1.0f);

    g.setFont (juce::Font (fontSizeAtReference * bounds.getHeight() / (float) referenceHeight));
    g.setColour (juce::Colours::white);

    {
        const float side = logoSideRatio * bounds.getWidth();
        const auto square = juce::Rectangle<float> (side, side)
                                .withCentre ({ logoCentreXRatio * bounds.getWidth(), 0.5f * bounds.getHeight() });
        logo.draw (g, 0, square);
    }

    // At 500 by 250 the text gets a square of 200 starting at x = 300, clear of the logo, which
    // spans x = 25 to 175. In a box narrower than 0.8 of its height the width limits the square.
    const int s = juce::jmin (getWidth(), (int) (textWidthOfHeight * (float) getHeight()));
    g.drawFittedText (getInfoText(), getWidth() - s, 0, s, getHeight(), juce::Justification::centred, maximumLines,
                      1.0f);
}
