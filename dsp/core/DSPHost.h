#pragma once

#include <cstdint>
#include <vector>

namespace stk
{
class DSPClient;

/** Holds the processor's base sample rate for the per-sample units. One per
    processor, alive for the processor's whole life. Prepare-time only: nothing
    here is touched while audio is processed. */
class DSPHost
{
public:
    /** A rate of 0 or below, or the rate already held, changes nothing; otherwise
        every client is told, in list order. */
    void setSampleRate (double newRate);

    void addClient (DSPClient* client);
    void removeClient (DSPClient* client);

    double sampleRate = 44100.0;    // Hz
    std::uint32_t rateDivisor = 1;  // divides the rate in the one-pole coefficient formula
    std::vector<DSPClient*> clients;
};
} // namespace stk
