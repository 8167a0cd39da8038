#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The preset list of the browser: a list box with a fixed dark background
    and an outline open to the right, whose keys all go to one handler.

    Message thread only. */
class ZListBox : public juce::ListBox
{
public:
    /** Without a model: the owner sets it. A click gives the list the keyboard focus. */
    explicit ZListBox (const juce::String& name = {});

    /** Receives every key press of the list; its result is ignored. */
    std::function<bool (const juce::KeyPress&)> onKeyPress;

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;

    /** Passes the key to onKeyPress and reports it as used in every case, so no
        key reaches the list's own navigation or a parent. */
    bool keyPressed (const juce::KeyPress&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZListBox)
};
