#include "gui/FramePacedTimers.h"

#include <algorithm>

FramePacedTimers::FramePacedTimers (juce::Component& c, juce::MultiTimer& t)
    : owner (c), timers (t), frameClock (&c, [this] { onFrame(); })
{
    entries.reserve (4);
    owner.addComponentListener (this);
    paced = owner.getPeer() != nullptr;
}

FramePacedTimers::~FramePacedTimers()
{
    owner.removeComponentListener (this);
    for (const auto& e : entries)
        timers.stopTimer (e.id);
}

void FramePacedTimers::startTimer (int id, int periodMs)
{
    periodMs = juce::jmax (1, periodMs);
    const double now = clock();
    auto it = std::find_if (entries.begin(), entries.end(), [id] (const Entry& e) { return e.id == id; });
    if (it == entries.end())
        entries.push_back ({ id, periodMs, now + periodMs });
    else
        *it = { id, periodMs, now + periodMs };

    if (paced)
        timers.stopTimer (id);
    else
        timers.startTimer (id, periodMs);
}

void FramePacedTimers::stopTimer (int id)
{
    entries.erase (std::remove_if (entries.begin(), entries.end(), [id] (const Entry& e) { return e.id == id; }),
                   entries.end());
    timers.stopTimer (id);
}

void FramePacedTimers::onFrame()
{
    if (! paced)
        return;

    const double now = clock();
    // By index: a callback may start or stop timers of this owner. When the
    // entry at i is no longer the one that fired, the entries have moved up
    // and i already holds the next one.
    for (size_t i = 0; i < entries.size();)
    {
        auto& e = entries[i];
        if (now + earlyToleranceMs < e.dueMs)
        {
            ++i;
            continue;
        }

        e.dueMs += e.periodMs;
        if (e.dueMs + earlyToleranceMs <= now)   // fell behind (a stalled message thread): no burst of catch-ups
            e.dueMs = now + e.periodMs;
        const int id = e.id;
        timers.timerCallback (id);
        if (i < entries.size() && entries[i].id == id)
            ++i;
    }
}

void FramePacedTimers::choose()
{
    const bool shouldPace = owner.getPeer() != nullptr;
    if (shouldPace == paced)
        return;

    paced = shouldPace;
    const double now = clock();
    for (auto& e : entries)
    {
        if (paced)
        {
            timers.stopTimer (e.id);
            e.dueMs = now + e.periodMs;
        }
        else
        {
            timers.startTimer (e.id, e.periodMs);
        }
    }
}

void FramePacedTimers::componentParentHierarchyChanged (juce::Component&) { choose(); }
