// Renders every button and slider style and every embedded picture into one
// contact sheet per theme, so that a person can look at the art as the
// controls draw it:
//
//   y52gallery [--out DIR] [--check]
//
// writes DIR/gallery-dark.png and DIR/gallery-bright.png (DIR defaults to
// ./gallery). --check reads both sheets back and fails when one is blank.

#include "GallerySheet.h"
#include "gui/Artwork.h"
#include "gui/ButtonLAF.h"
#include "gui/EditorTypeface.h"
#include "gui/SliderLAF.h"
#include "gui/ZSlider.h"
#include "gui/ZToggleButton.h"

#include <iostream>

namespace
{
constexpr int sheetWidth = 2200;

// Draws the component with its children at scale 1, without it ever being on screen.
juce::Image snapshotOf (juce::Component& c) { return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f); }

/** One button of a style, drawn as the editor draws it (at the picture's own size). */
juce::Array<juce::Image> buttonStates (int style, int theme)
{
    // Returns two pictures for most styles: off and on, or enabled and disabled for the text
    // button. The A/B copy style returns four, off and on for each of its two frame pairs.
    LAFs::ButtonLAF laf (style, false);
    // The theme is set before the images are loaded, so that it is already in place when
    // loadImages runs.
    laf.theme = theme;
    laf.loadImages (style);
    const auto& frame = laf.getFrames().getFirst();
    const int w = frame.isValid() ? frame.getWidth() : 140, h = frame.isValid() ? frame.getHeight() : 36;

    ZToggleButton button;
    button.setBounds (0, 0, w, h);
    button.setLookAndFeel (&laf);
    laf.setSizes ((float) w, (float) h, 0, 0, 0, 0);

    juce::Array<juce::Image> states;
    if (style == LAFs::ButtonLAF::textButtonStyle)
    {
        button.setButtonText ("Save as");
        states.add (snapshotOf (button));
        button.setEnabled (false);
        states.add (snapshotOf (button));
    }
    else
    {
        for (bool second : { false, true })
        {
            laf.selectFramePair (second);
            for (bool on : { false, true })
            {
                button.setToggleState (on, juce::dontSendNotification);
                states.add (snapshotOf (button));
            }
            // Only the A/B copy style goes round again for the second pair; the others stop after
            // the first.
            if (style != LAFs::ButtonLAF::abCopyStyle)
                break;
        }
    }
    // JUCE wants a component to let go of its look-and-feel before that object is destroyed. The
    // pictures already taken are independent of both.
    button.setLookAndFeel (nullptr);
    return states;
}

void addButtonStyles (GallerySheet& sheet, int theme)
{
    sheet.addSection ("Button styles (off, on; style 8: both pairs; style 28: enabled, disabled)");
    for (int style : { 0, 2, 3, 4, 6, 7, 8, 9, 14, 15, 16, 17, 20, 21, 22, 23, 25, 26, 27, 28 })
        sheet.addCell ("style " + juce::String (style) + (style == 0 ? " (draws nothing)" : ""), buttonStates (style, theme));
}

// One row of the table below: the first three members go to the SliderLAF constructor, the range
// to the slider, and the name into the caption.
struct SliderStyle
{
    int style;
    bool selector, valueEditable;
    double minimum, maximum, interval;
    const char* name;
};

// Every slider style, with a range like its parameter's.
const SliderStyle sliderStyles[] {
    { 0, false, false, 0, 15, 1, "step slider (draws nothing)" },
    { 10, true, false, 0, 1, 1, "OS type" },           { 14, false, true, -18, 0, 0.1, "limiter threshold" },
    { 15, false, true, 3, 10, 0.1, "limiter release" }, { 16, false, false, 1.5, 135, 0.1, "attack" },
    { 17, false, false, 1.5, 2500, 0.1, "release" },   { 18, false, false, -50, 0, 0.01, "threshold" },
    { 19, false, false, 0, 6, 1, "ratio" },            { 20, false, false, 0, 100, 0.01, "overdrive" },
    { 21, false, false, -9, 9, 0.01, "TX in" },        { 22, false, false, -18, 18, 0.01, "out" },
    { 23, false, false, -18, 18, 0.01, "bias" },       { 24, false, false, 0, 100, 1, "link" },
    { 25, false, false, -18, 18, 0.01, "makeup" },     { 26, false, false, 0, 100, 0.1, "mix" },
    { 27, false, false, 0, 10, 0.1, "PSI" },           { 28, false, false, 0, 4, 1, "knee" },
    { 29, false, false, 0, 100, 0.1, "dynamics" },     { 30, false, false, 0, 9, 1, "Sc/HPF" },
    { 31, true, false, 0, 2, 1, "hammer" },            { 32, true, false, 0, 1, 1, "meter mode" },
    { 33, true, false, 0, 2, 1, "output mode" },       { 34, false, true, 0, 5, 0.1, "clip knee" },
    { 35, false, false, -9, 9, 0.01, "TX in, compact" }, { 36, false, false, -18, 18, 0.01, "makeup, compact" },
    { 38, false, false, 0, 9, 1, "Sc/HPF, compact" },  { 39, false, false, 0, 100, 0.1, "mix, compact" },
};

/** One slider of a style at its minimum, middle and maximum (a selector at each
    value), drawn as the editor draws it; the faders that flash add their flash,
    and a knob adds its value label as the mouse shows it. */
juce::Array<juce::Image> sliderStates (const SliderStyle& s, int theme)
{
    LAFs::SliderLAF laf (s.style, s.selector, s.valueEditable);
    laf.theme = theme;
    laf.loadImagesForStyle (s.style);
    const auto& frame = laf.getFrames().getFirst();
    const int w = frame.isValid() ? frame.getWidth() : 100, h = frame.isValid() ? frame.getHeight() : 60;

    // The main view at twice its design width, so that a label has its size at this scale.
    juce::Component view;
    // The same numbers as PanelLayout's width and full height. The view is declared before the
    // slider, so the child is destroyed first.
    view.setBounds (0, 0, 1924, 822);
    ZSlider slider ("gallery_sldr");
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setRange (s.minimum, s.maximum, s.interval);
    slider.setLookAndFeel (&laf);
    view.addAndMakeVisible (slider);
    // Styles 0, 19 and 28 get no label, nor do selectors and sliders with an editable value. The
    // rest are made 44 pixels taller than their frame to leave room for it: a 180-pixel frame
    // gives a slider 224 high.
    const bool knobWithLabel = ! s.selector && ! s.valueEditable && s.style != 0 && s.style != 19 && s.style != 28;
    slider.setBounds (0, 0, w, knobWithLabel ? h + 44 : h);
    if (s.style == 0 || s.style == 19 || s.style == 28)
        laf.hideTextBox();
    // Takes the slider's final height, label room included, so it has to follow setBounds.
    laf.setMeterSizes ((float) w, (float) slider.getHeight(), 0, 0, 0, 0);

    juce::Array<juce::Image> states;
    // Selectors are tried at 0, 1 and 2, and the loop below stops at the first value above the
    // maximum: a range of 0 to 1 gives two pictures, 0 to 2 gives three. Other sliders give three,
    // such as 0, 3 and 6 for the ratio.
    const auto values = s.selector ? juce::Array<double> { 0, 1, 2 }
                                   : juce::Array<double> { s.minimum, (s.minimum + s.maximum) * 0.5, s.maximum };
    for (int i = 0; i < values.size() && values[i] <= s.maximum; ++i)
    {
        slider.setValue (values[i], juce::dontSendNotification);
        states.add (snapshotOf (slider));
    }

    // The flash is switched on only after the plain states have been taken. The loop above left
    // the slider at its maximum, so moving to 30 percent of the range (30 for the link) is a real
    // change, and the synchronous notification arrives before the snapshot.
    if (s.style == 16 || s.style == 17 || s.style == 24)
    {
        laf.flashOnChange = true;
        slider.setValue (s.minimum + (s.maximum - s.minimum) * 0.3, juce::sendNotificationSync);
        states.add (snapshotOf (slider));
    }
    if (knobWithLabel && laf.getValueLabel() != nullptr)
    {
        // No message loop runs in this tool, so timers would not fire by themselves; the fade-in
        // is stepped by hand. The slider keeps its last value: the maximum, or the 30 percent
        // point for the styles that flash.
        for (int i = 0; i < 5; ++i)
            laf.timerCallback (LAFs::SliderLAF::fadeInTimer);
        states.add (snapshotOf (slider));
    }
    slider.setLookAndFeel (nullptr);
    return states;
}

void addSliderStyles (GallerySheet& sheet, int theme)
{
    sheet.addSection ("Slider styles (minimum, middle, maximum; selectors: each value; flash; value label)");
    for (const auto& s : sliderStyles)
        sheet.addCell ("style " + juce::String (s.style) + ": " + s.name, sliderStates (s, theme), 200);
}

// Lists the pictures by index, straight from Artwork and without any control, so that artwork none
// of the styles above uses shows up too.
void addStrips (GallerySheet& sheet, int theme)
{
    sheet.addSection ("Embedded pictures (first, middle and last frame)");
    for (int i = 0; i < Artwork::pictureCount(); ++i)
    {
        const auto picture = Artwork::pictureAt (i);
        const auto& e = Artwork::entry (picture);
        const auto frames = Artwork::cutFrames (Artwork::load (picture, theme), e.frames);
        juce::Array<juce::Image> shown;
        // For a strip of 100 frames this picks 0, 50 and 99; with two frames the second appears
        // twice. A frame that is missing from the array comes back as a null image, which the
        // sheet shows as an empty box.
        if (e.frames == 1)
            shown.add (frames.getFirst());
        else
            shown.addArray ({ frames.getFirst(), frames[e.frames / 2], frames.getLast() });
        // Wide pictures get more height to stay legible: one of 1924 by 822 is scaled to 983 by
        // 420, so two fit side by side. The caption's height is that of one frame, since the entry
        // holds the height of the whole strip.
        const bool panel = e.width > 1000;
        sheet.addCell (juce::String (e.id) + "  " + juce::String (e.width) + "x" + juce::String (e.height / e.frames)
                           + (e.frames > 1 ? " x" + juce::String (e.frames) : juce::String()),
                       shown, panel ? 420 : 150);
    }
}

// Samples every third pixel in both directions and calls the sheet blank when fewer than a tenth
// of the samples differ from the background. PNG is lossless, so an untouched background compares
// equal. A file that cannot be read counts as blank.
bool isBlank (const juce::File& file, juce::Colour background)
{
    const auto image = juce::ImageFileFormat::loadFrom (file);
    if (! image.isValid())
        return true;
    int drawn = 0, total = 0;
    for (int y = 0; y < image.getHeight(); y += 3)
        for (int x = 0; x < image.getWidth(); x += 3, ++total)
            drawn += image.getPixelAt (x, y) != background ? 1 : 0;
    return drawn < total / 10;
}
} // namespace

// Exit codes: 0 when both sheets were written and passed the check if asked for, 1 when a folder
// or sheet failed, 2 for wrong arguments.
int main (int argc, char** argv)
{
    // Has to stay first: the components and fonts below need JUCE running, and it must outlive
    // them.
    juce::ScopedJuceInitialiser_GUI gui;

    auto out = juce::File::getCurrentWorkingDirectory().getChildFile ("gallery");
    bool check = false;
    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (argv[i]);
        // A relative DIR is resolved against the working directory, an absolute one is taken as it
        // is. "--out" without a value falls through to the usage message.
        if (arg == "--out" && i + 1 < argc)
            out = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String (argv[++i]));
        else if (arg == "--check")
            check = true;
        else
        {
            std::cerr << "usage: y52gallery [--out DIR] [--check]" << std::endl;
            return 2;
        }
    }

    if (! out.createDirectory())
    {
        std::cerr << "y52gallery: cannot create " << out.getFullPathName() << std::endl;
        return 1;
    }

    // Installed before the first snapshot, so that all the text is drawn with it.
    EditorTypeface::install (juce::LookAndFeel::getDefaultLookAndFeel());

    int failures = 0;
    for (int theme : { Artwork::darkTheme, Artwork::brightTheme })
    {
        const bool dark = theme == Artwork::darkTheme;
        const auto background = dark ? juce::Colour (0xff26282c) : juce::Colour (0xffdedad3);
        GallerySheet sheet (background, dark ? juce::Colour (0xffd0d3d8) : juce::Colour (0xff2c2f34), sheetWidth);
        addButtonStyles (sheet, theme);
        addSliderStyles (sheet, theme);
        addStrips (sheet, theme);

        const auto file = out.getChildFile (dark ? "gallery-dark.png" : "gallery-bright.png");
        // The output stream would otherwise append to the sheet of an earlier run.
        file.deleteFile();
        {
            // The inner scope closes the stream, so that isBlank reads a complete file. A failed
            // write is counted and the next theme still gets its turn.
            juce::FileOutputStream stream (file);
            if (! stream.openedOk() || ! juce::PNGImageFormat().writeImageToStream (sheet.render(), stream))
            {
                std::cerr << "y52gallery: cannot write " << file.getFullPathName() << std::endl;
                ++failures;
                continue;
            }
        }
        std::cout << file.getFullPathName() << std::endl;
        if (check && isBlank (file, background))
        {
            std::cerr << "y52gallery: " << file.getFullPathName() << " is blank" << std::endl;
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
