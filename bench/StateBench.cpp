// Cost of restoring a state block: a block as the plug-in writes it, and damaged
// blocks that the state reader refuses (an instruction before text, which would
// loop the framework's XML parser, and 30000 unclosed elements, which would
// overflow its stack). Each iteration is one setStateInformation call.

#include "processor/PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
enum Block
{
    asWritten,
    instructionBeforeText,
    deepNesting
};

juce::MemoryBlock blockOf (const juce::String& text)
{
    juce::MemoryOutputStream out;
    out.write ("VC2!", 4);
    out.writeInt ((int) text.getNumBytesAsUTF8());
    out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
    out.writeByte (0);
    return out.getMemoryBlock();
}

void restoreState (benchmark::State& state)
{
    auto processor = std::make_unique<PluginProcessor>();
    juce::MemoryBlock block;
    switch (state.range (0))
    {
        case asWritten:             processor->getStateInformation (block); break;
        case instructionBeforeText: block = blockOf ("<Y52><?a?>x</Y52>"); break;
        default:                    block = blockOf ("<Y52>" + juce::String::repeatedString ("<a>", 30000)); break;
    }

    for (auto _ : state)
        processor->setStateInformation (block.getData(), (int) block.getSize());

    state.SetLabel (state.range (0) == asWritten ? "as written" : state.range (0) == instructionBeforeText
                                                                      ? "instruction before text, refused"
                                                                      : "30000 unclosed elements, refused");
    state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) block.getSize());
}
} // namespace

BENCHMARK (restoreState)->Arg (asWritten)->Arg (instructionBeforeText)->Arg (deepNesting)->Unit (benchmark::kMicrosecond);
