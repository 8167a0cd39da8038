#include "dsp/core/DSPHost.h"

#include "dsp/core/DSPClient.h"

#include <algorithm>

namespace stk
{
void DSPHost::setSampleRate (double newRate)
{
    if (! (newRate > 0.0) || newRate == sampleRate)
        return;

    const auto oldRate = sampleRate;
    sampleRate = newRate;

    // Indexed on purpose: a client may add or remove clients from its callback.
    for (size_t i = 0; i < clients.size(); ++i)
        clients[i]->sampleRateChanged (newRate, oldRate);
}

void DSPHost::addClient (DSPClient* client)
{
    if (client != nullptr && std::find (clients.begin(), clients.end(), client) == clients.end())
        clients.push_back (client);
}

void DSPHost::removeClient (DSPClient* client)
{
    clients.erase (std::remove (clients.begin(), clients.end(), client), clients.end());
}
} // namespace stk
