#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A real desktop window (under Xvfb in CI) whose content receives mouse
    events through its native peer, exactly as a user's clicks arrive: hit tests,
    mouse listeners and the mouse source's button state all take part. */
class GuiTestWindow
{
public:
    GuiTestWindow (int width, int height)
    {
        ignoreXErrors();
        content.setBounds (0, 0, width, height);
        content.addToDesktop (juce::ComponentPeer::windowIsTemporary);
        content.setVisible (true);
    }

    ~GuiTestWindow()
    {
        if (buttonsDown)
            release (lastPosition);
        content.removeFromDesktop();
    }

    juce::Component& root() { return content; }

    void move (juce::Point<float> p, juce::ModifierKeys keys = {}) { send (p, keys.withoutMouseButtons()); }

    void press (juce::Point<float> p, juce::ModifierKeys keys = {}, bool rightButton = false)
    {
        const auto button = rightButton ? juce::ModifierKeys::rightButtonModifier : juce::ModifierKeys::leftButtonModifier;
        pressedButton = keys.withoutMouseButtons().withFlags (button);
        move (p, keys);
        buttonsDown = true;
        send (p, pressedButton);
    }

    void drag (juce::Point<float> p) { send (p, pressedButton); }

    void release (juce::Point<float> p)
    {
        buttonsDown = false;
        send (p, pressedButton.withoutMouseButtons());
    }

    void click (juce::Point<float> p, juce::ModifierKeys keys = {}, bool rightButton = false)
    {
        press (p, keys, rightButton);
        release (p);
    }

    /** Lets timers and posted messages run for the given time. */
    static void pump (int milliseconds)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }

    /** Pumps until done() holds or the time runs out; what a loaded machine needs
        for windows that open or close asynchronously. Returns done(). */
    template <typename Condition>
    static bool pumpUntil (Condition&& done, int timeoutMilliseconds = 5000)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;
        while (! done() && juce::Time::getMillisecondCounter() < end)
            pump (20);
        return done();
    }

private:
    /** A bare Xvfb lacks the window manager's atoms, and the framework's window
        set-up then asks for properties that the server refuses; the default X
        error handler would end the process. The framework loads libX11 itself,
        so the handler is set through the same library. */
    static void ignoreXErrors()
    {
        static juce::DynamicLibrary x11;
        static const bool installed = []
        {
            using Handler = int (*) (void*, void*);
            using SetHandler = Handler (*) (Handler);
            if (! x11.open ("libX11.so.6"))
                return false;
            if (auto set = reinterpret_cast<SetHandler> (x11.getFunction ("XSetErrorHandler")))
                set ([] (void*, void*) { return 0; });
            return true;
        }();
        juce::ignoreUnused (installed);
    }

    void send (juce::Point<float> p, juce::ModifierKeys keys)
    {
        lastPosition = p;
        // Spaced apart in time, so that separate clicks never count as a double-click.
        time += 1000;
        if (auto* peer = content.getPeer())
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p, keys,
                                    juce::MouseInputSource::defaultPressure,
                                    juce::MouseInputSource::defaultOrientation, time);
    }

    juce::Component content;
    juce::ModifierKeys pressedButton;
    juce::Point<float> lastPosition;
    juce::int64 time = juce::Time::currentTimeMillis();
    bool buttonsDown = false;
};
