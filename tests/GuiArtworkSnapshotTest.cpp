// The editor drawn from frames decoded one at a time must look exactly as the
// editor drawn from whole pictures decoded at once: a table of states, each
// set up once and drawn both ways from the same embedded art (the same editor,
// only the loading switched), compared pixel by pixel.

#include "gui/ArtworkFrames.h"
#include "gui/PluginEditor.h"
#include "processor/ParameterIds.h"
#include "processor/PluginProcessor.h"
#include "processor/ProductConstants.h"
#include "ScopedTestHome.h"
#include "TolerateXErrors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int allowedChannelDifference = 2; // of 255

enum class Values { defaults, minimum, maximum, third };
enum class Meters { atRest, moving };

struct State
{
    int storedTheme;   // 1 dark, 2 bright
    bool compact;
    int width;         // editor width in pixels; the height follows the view's aspect
    Values values;
    Meters meters;
    bool browserOpen;

    juce::String name() const
    {
        return juce::String (storedTheme == 1 ? "dark" : "bright") + (compact ? " compact" : " full") + " "
             + juce::String (width) + " values " + juce::String ((int) values) + (meters == Meters::moving ? " moving" : "")
             + (browserOpen ? " browser" : "");
    }
};

void setAllParameters (PluginProcessor& p, Values values)
{
    if (values == Values::defaults)
        return;
    const float normalised = values == Values::minimum ? 0.0f : values == Values::maximum ? 1.0f : 1.0f / 3.0f;
    for (auto* parameter : p.getParameters())
        parameter->setValueNotifyingHost (normalised);
}

/** A loud tone with a level step, so that needles, LEDs and gain reduction move. */
void playAudio (PluginProcessor& p)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    double phase = 0.0;
    for (int block = 0; block < 40; ++block)
    {
        const float gain = block < 20 ? 0.9f : 0.3f;
        for (int i = 0; i < blockSize; ++i)
        {
            const auto s = gain * (float) std::sin (phase);
            buffer.setSample (0, i, s);
            buffer.setSample (1, i, 0.8f * s);
            phase += juce::MathConstants<double>::twoPi * 330.0 / sampleRate;
        }
        p.processBlock (buffer, midi);
    }
}

/** The editor of a fresh processor in the given state, drawn frame by frame
    and then from whole pictures. What moves by itself (the sheen, the meters'
    polls) is stepped by hand before the first drawing and stands still between
    the two. */
std::pair<juce::Image, juce::Image> render (const State& s)
{
    PluginProcessor processor;
    processor.setPlayConfigDetails (2, 2, sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
    processor.setExtraValue (s.storedTheme, ids::theme, product::extraType);
    processor.setExtraValue (s.compact ? 2 : 1, ids::easy, product::extraType);
    setAllParameters (processor, s.values);
    if (s.meters == Meters::moving)
        playAudio (processor);

    auto editor = std::make_unique<PluginEditor> (processor);
    editor->setSize (s.width, (int) std::lround (s.width * processor.designHeight / PluginEditor::designWidth));

    auto& view = editor->mainView;
    view.extra.stopTimer (ExtraComponent::animationTimerId);
    view.ioMeter.stopTimer (IOMeter::pollTimer);
    for (auto* meter : { &view.outputGainReductionMeter, &view.compressorGainReductionMeter })
        meter->stopTimer (meters::GRMeter::pollTimerId);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30); // posted work of the opening

    for (int tick = 0; tick < (s.meters == Meters::moving ? 8 : 1); ++tick)
    {
        view.ioMeter.timerCallback (IOMeter::pollTimer);
        view.outputGainReductionMeter.timerCallback (meters::GRMeter::pollTimerId);
        view.compressorGainReductionMeter.timerCallback (meters::GRMeter::pollTimerId);
    }
    for (int tick = 0; tick < 25; ++tick)
        view.extra.timerCallback (ExtraComponent::animationTimerId); // a frame with light on the panel
    if (s.browserOpen)
        view.presetManager.setBrowserVisible (true);

    const auto snapshot = [&editor] { return editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f); };
    ArtworkFrames::setWholePictureDecoding (false);
    auto framewise = snapshot();
    ArtworkFrames::setWholePictureDecoding (true);
    auto whole = snapshot();
    ArtworkFrames::setWholePictureDecoding (false);
    editor = nullptr;
    return { framewise, whole };
}

struct Difference
{
    int largest = 0;
    juce::Point<int> at;
};

Difference compare (const juce::Image& a, const juce::Image& b)
{
    Difference d;
    if (a.getBounds() != b.getBounds())
        return { 255, {} };
    const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly), pb (b, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto ca = pa.getPixelColour (x, y), cb = pb.getPixelColour (x, y);
            const int diff = juce::jmax (std::abs (ca.getRed() - cb.getRed()), std::abs (ca.getGreen() - cb.getGreen()),
                                         std::abs (ca.getBlue() - cb.getBlue()), std::abs (ca.getAlpha() - cb.getAlpha()));
            if (diff > d.largest)
                d = { diff, { x, y } };
        }
    return d;
}

bool isBlank (const juce::Image& image)
{
    const auto first = image.getPixelAt (0, 0);
    for (int y = 0; y < image.getHeight(); y += 7)
        for (int x = 0; x < image.getWidth(); x += 7)
            if (image.getPixelAt (x, y) != first)
                return false;
    return true;
}

class GuiArtworkSnapshot : public ::testing::TestWithParam<std::pair<int, bool>>
{
};
} // namespace

TEST_P (GuiArtworkSnapshot, FramesDecodedAloneDrawTheSameViewAsWholePictures)
{
    ScopedTestHome home;
    tolerateXErrors();
    const auto [theme, compact] = GetParam();

    std::vector<State> table;
    for (int width : { 962, 1150 })
        for (auto values : { Values::defaults, Values::minimum, Values::maximum, Values::third })
            table.push_back ({ theme, compact, width, values, Meters::atRest, false });
    table.push_back ({ theme, compact, 962, Values::defaults, Meters::moving, false });
    table.push_back ({ theme, compact, 962, Values::third, Meters::moving, false });
    table.push_back ({ theme, compact, 962, Values::defaults, Meters::atRest, true });

    for (const auto& state : table)
    {
        const auto [framewise, whole] = render (state);
        ASSERT_TRUE (framewise.isValid()) << state.name();
        EXPECT_FALSE (isBlank (framewise)) << state.name();
        const auto d = compare (framewise, whole);
        EXPECT_LE (d.largest, allowedChannelDifference) << state.name() << " at " << d.at.toString();
    }
}

INSTANTIATE_TEST_SUITE_P (ThemesAndViews, GuiArtworkSnapshot,
                          ::testing::Values (std::pair<int, bool> { 1, false }, std::pair<int, bool> { 1, true },
                                             std::pair<int, bool> { 2, false }, std::pair<int, bool> { 2, true }));
