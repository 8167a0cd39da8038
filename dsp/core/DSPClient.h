#pragma once

namespace stk
{
/** Base of the units that can be told of a change of the base sample rate by a
    DSPHost. A client is never owned by the host. */
class DSPClient
{
public:
    virtual ~DSPClient() = 0;

    /** Called by DSPHost::setSampleRate, on the thread that prepares the processor. */
    virtual void sampleRateChanged (double newRate, double oldRate) { (void) newRate; (void) oldRate; }
};

inline DSPClient::~DSPClient() = default;
} // namespace stk
