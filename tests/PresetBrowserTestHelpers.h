#pragma once

// Tools shared by the preset browser tests: files on disk, synthetic mouse input on real
// components, and the warning boxes that the browser raises.

#include "TolerateXErrors.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <utility>
#include <vector>

namespace presettest
{
inline void settle (int milliseconds = 20)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

/** Whether windows (and so the warning boxes) can be shown here. */
inline bool hasDisplay()
{
    const char* display = std::getenv ("DISPLAY");
    return display != nullptr && *display != 0 && juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}

/** Creates a file (and its folders) holding text. */
inline juce::File makeFile (const juce::File& file, const juce::String& text = "preset")
{
    file.getParentDirectory().createDirectory();
    file.replaceWithText (text);
    return file;
}

inline juce::File makeFolder (const juce::File& folder)
{
    folder.createDirectory();
    return folder;
}

inline juce::MouseEvent mouseEvent (juce::Component& target, juce::Point<float> at, int clicks,
                                    juce::ModifierKeys mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier))
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), at, mods,
             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY, &target, &target, now, at, now, clicks, false };
}

/** A click (press and release) on the deepest component under a point of parent. */
inline juce::Component* clickAt (juce::Component& parent, juce::Point<int> at, int clicks = 1)
{
    auto* target = parent.getComponentAt (at);

    if (target == nullptr)
        return nullptr;

    const auto local = target->getLocalPoint (&parent, at).toFloat();
    target->mouseDown (mouseEvent (*target, local, clicks));
    target->mouseUp (mouseEvent (*target, local, clicks, {}));

    if (clicks == 2)
        target->mouseDoubleClick (mouseEvent (*target, local, clicks));

    return target;
}

/** A key press on a component, then the messages it posts (a text field posts Return and
    Escape to itself). */
inline bool press (juce::Component& target, const juce::KeyPress& key)
{
    const bool used = target.keyPressed (key);
    settle();
    return used;
}

/** Puts a component on the desktop and gives it real mouse input through its window, as a
    user's clicks arrive. Without a display there is no window and nothing is sent. */
class DesktopMouse
{
public:
    explicit DesktopMouse (juce::Component& c) : component (c)
    {
        tolerateXErrors();
        component.addToDesktop (0);
        component.setVisible (true);
        settle();
    }

    ~DesktopMouse()
    {
        send (lastPosition, {});
        component.removeFromDesktop();
    }

    bool hasWindow() const { return component.getPeer() != nullptr; }

    /** Press and release at a point of the component; clicks > 1 repeats them quickly. */
    void click (juce::Point<int> at, int clicks = 1)
    {
        for (int i = 0; i < clicks; ++i)
        {
            send (at.toFloat(), {});
            send (at.toFloat(), juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
            send (at.toFloat(), {});
        }

        time += 1000; // the next click is a new one
        settle();
    }

    /** A click on the middle of a child. */
    void click (juce::Component& child, int clicks = 1)
    {
        click (component.getLocalPoint (&child, child.getLocalBounds().getCentre()), clicks);
    }

    void send (juce::Point<float> at, juce::ModifierKeys buttons)
    {
        if (auto* peer = component.getPeer())
        {
            lastPosition = at;
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, buttons,
                                    juce::MouseInputSource::defaultPressure,
                                    juce::MouseInputSource::defaultOrientation, time += 20);
        }
    }

private:
    juce::Component& component;
    juce::int64 time = juce::Time::currentTimeMillis();
    juce::Point<float> lastPosition;
};

struct Warning
{
    juce::String title, message;
    bool operator== (const Warning& other) const { return title == other.title && message == other.message; }
};

inline std::ostream& operator<< (std::ostream& os, const Warning& w)
{
    return os << "[" << w.title << ": " << w.message << "]";
}

/** The warning boxes showing now (title and message), which are then closed. */
inline std::vector<Warning> takeWarnings()
{
    settle (10);
    std::vector<Warning> found;

    for (int i = juce::Desktop::getInstance().getNumComponents(); --i >= 0;)
    {
        if (auto* alert = dynamic_cast<juce::AlertWindow*> (juce::Desktop::getInstance().getComponent (i)))
        {
            // The window's description is "<title>. <message>".
            const auto title = alert->getName();
            found.push_back ({ title, alert->getDescription().fromFirstOccurrenceOf (title + ". ", false, false) });
            alert->exitModalState (0);
        }
    }

    settle (10);
    std::reverse (found.begin(), found.end());
    return found;
}
} // namespace presettest

namespace juce
{
// Readable failures for files in the browser tests.
inline void PrintTo (const File& file, std::ostream* os) { *os << file.getFullPathName(); }
inline void PrintTo (const String& text, std::ostream* os) { *os << '"' << text << '"'; }
inline void PrintTo (const StringArray& list, std::ostream* os) { *os << "{ \"" << list.joinIntoString ("\", \"") << "\" }"; }
} // namespace juce
