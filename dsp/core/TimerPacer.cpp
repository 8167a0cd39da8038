/*
 * Keeps one list of owner, id, period and due time, and has each entry driven either by the
 * framework's timer or by frame(), never by both. setPaced moves all entries from one drive to the
 * other, and startTimer follows whichever is current. The list, the flag and the clock are shared
 * under one lock.
 */
#include "dsp/core/TimerPacer.h"

#include <algorithm>

TimerPacer::TimerPacer() { entries.reserve (8); }

void TimerPacer::startTimer (juce::MultiTimer& owner, int id, int periodMs)
{
    periodMs = juce::jmax (1, periodMs);
    const juce::ScopedLock sl (lock);
    const double now = clock();
    auto it = std::find_if (entries.begin(), entries.end(),
                            [&] (const Entry& e) { return e.owner == &owner && e.id == id; });
    // An owner and id pair has at most one entry; a restart overwrites it in place and counts from
    // now.
    if (it == entries.end())
        entries.push_back ({ &owner, id, periodMs, now + periodMs });
    else
        *it = { &owner, id, periodMs, now + periodMs };

    if (paced)
        owner.stopTimer (id);
    else
        owner.startTimer (id, periodMs);
}

void TimerPacer::stopTimer (juce::MultiTimer& owner, int id)
{
    const juce::ScopedLock sl (lock);
    entries.erase (std::remove_if (entries.begin(), entries.end(),
                                   [&] (const Entry& e) { return e.owner == &owner && e.id == id; }),
                   entries.end());
    owner.stopTimer (id);
}

void TimerPacer::setPaced (bool shouldBePaced)
{
    const juce::ScopedLock sl (lock);
    // A repeated call must not push every due time back by a full period.
    if (shouldBePaced == paced)
        return;

    paced = shouldBePaced;
    const double now = clock();
    for (auto& e : entries)
    {
        if (paced)
        {
            e.owner->stopTimer (e.id);
            e.dueMs = now + e.periodMs;
        }
        else
        {
            // The framework counts a whole period from here; time already waited is dropped.
            e.owner->startTimer (e.id, e.periodMs);
        }
    }
}

bool TimerPacer::isPaced() const
{
    const juce::ScopedLock sl (lock);
    return paced;
}

void TimerPacer::frame()
{
    const juce::ScopedLock sl (lock);
    if (! paced)
        return;

    const double now = clock();
    // By index: a callback may start or stop timers. When the entry at i is no
    // longer the one that fired, the entries have moved up and i already holds
    // the next one.
    for (size_t i = 0; i < entries.size();)
    {
        auto& e = entries[i];
        if (now + earlyToleranceMs < e.dueMs)
        {
            ++i;
            continue;
        }

        // With period 30 and due time 100, a frame at 105 sets 130; a frame at 200 finds 130
        // already past and sets 230.
        e.dueMs += e.periodMs;
        if (e.dueMs + earlyToleranceMs <= now)   // fell behind: no burst of catch-ups
            e.dueMs = now + e.periodMs;
        // Copied because a callback that starts or stops timers can move the entries and leave e
        // dangling.
        auto* const owner = e.owner;
        const int id = e.id;
        {
            const juce::ScopedUnlock unlocked (lock);
            owner->timerCallback (id);
        }
        if (i < entries.size() && entries[i].owner == owner && entries[i].id == id)
            ++i;
        if (! paced)   // a callback handed the timers back to the framework
            return;
    }
}

void TimerPacer::setClock (std::function<double()> millisecondsNow)
{
    const juce::ScopedLock sl (lock);
    clock = std::move (millisecondsNow);
}
