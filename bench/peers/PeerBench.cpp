// Side-by-side cost of the plug-in, hosted as a DAW hosts it (the VST3 bundle),
// and of peer plug-ins that users run beside it (LV2), in one process and one
// run: stereo pink noise in host blocks, interleaved rounds, best and spread.
//
//   y52peerbench [--vst3 BUNDLE] [--earlier BUNDLE] [--rate HZ] [--block N] [--seconds S] [--rounds R]
//
// Pin it to one core (taskset -c N) on a shared machine. The peers are optional:
// a peer whose LV2 plug-in is not installed is left out. --earlier adds another
// build of the plug-in (a bundle of the same name in another folder), measured in
// the same rounds, so that a change is measured against the build before it in
// one run: on a shared machine the load moves between two runs more than a small
// change does. Many short rounds (--seconds 1 --rounds 15) follow the load best.

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <iomanip>
#include <iostream>
#include <memory>
#include <vector>

namespace
{
struct Setting
{
    const char* parameterName;
    const char* text;
};

struct Subject
{
    const char* label;
    bool lv2;                 // else our VST3
    const char* identifier;   // LV2 URI; for our VST3, null for --vst3's bundle, else the earlier one
    std::vector<Setting> settings;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    std::vector<double> realtimes;
};

const char* const compressorUri = "http://lsp-plug.in/plugins/lv2/compressor_stereo";
const char* const limiterUri = "http://lsp-plug.in/plugins/lv2/limiter_stereo";

juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (auto* p : plugin.getParameters())
        if (p->getName (256).trim() == name)
            return p;
    return nullptr;
}

/** Pink noise (a three-pole approximation), about -12 dBFS RMS, on every channel. */
juce::AudioBuffer<float> pinkNoise (int channels, int samples)
{
    juce::AudioBuffer<float> b (channels, samples);
    juce::Random random (5);
    for (int c = 0; c < channels; ++c)
    {
        double p0 = 0, p1 = 0, p2 = 0;
        for (int i = 0; i < samples; ++i)
        {
            const double w = 2.0 * random.nextDouble() - 1.0;
            p0 = 0.99765 * p0 + w * 0.0990460;
            p1 = 0.96300 * p1 + w * 0.2965164;
            p2 = 0.57000 * p2 + w * 1.0526913;
            b.setSample (c, i, (float) (0.12 * (p0 + p1 + p2 + w * 0.1848)));
        }
    }
    return b;
}

/** Seconds of wall time to process source through the plug-in in blocks. */
double timeRun (juce::AudioPluginInstance& plugin, const juce::AudioBuffer<float>& source, int blockSize)
{
    const int channels = std::max (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels());
    juce::AudioBuffer<float> block (channels, blockSize);
    juce::MidiBuffer midi;
    const auto start = juce::Time::getHighResolutionTicks();
    for (int pos = 0; pos + blockSize <= source.getNumSamples(); pos += blockSize)
    {
        for (int c = 0; c < channels; ++c)
            block.copyFrom (c, 0, source, c % source.getNumChannels(), pos, blockSize);
        plugin.processBlock (block, midi);
        midi.clear();
    }
    return juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start);
}
} // namespace

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::File bundle ("~/.vst3/Y52 Drezo.vst3"), earlier;
    double rate = 48000.0, seconds = 5.0;
    int blockSize = 512, rounds = 3;

    const juce::StringArray args (argv + 1, argc - 1);
    for (int i = 0; i + 1 < args.size(); i += 2)
    {
        if (args[i] == "--vst3")
            bundle = juce::File::getCurrentWorkingDirectory().getChildFile (args[i + 1]);
        else if (args[i] == "--earlier")
            earlier = juce::File::getCurrentWorkingDirectory().getChildFile (args[i + 1]);
        else if (args[i] == "--rate")
            rate = args[i + 1].getDoubleValue();
        else if (args[i] == "--block")
            blockSize = args[i + 1].getIntValue();
        else if (args[i] == "--seconds")
            seconds = args[i + 1].getDoubleValue();
        else if (args[i] == "--rounds")
            rounds = args[i + 1].getIntValue();
        else
        {
            std::cerr << "usage: y52peerbench [--vst3 BUNDLE] [--earlier BUNDLE] [--rate HZ] [--block N] [--seconds S]"
                         " [--rounds R]\n";
            return 2;
        }
    }
    if (rate <= 0.0 || blockSize <= 0 || seconds <= 0.0 || rounds <= 0)
        return 2;

    juce::VST3PluginFormat vst3;
    juce::LV2PluginFormat lv2;

    const std::vector<Setting> everyStage {
        { "OS SW", "1" }, { "Soul", "1" }, { "OverDrive", "50" }, { "LookAhead SW", "1" }, { "SC SW", "1" },
        { "Lmt ModeSW.", "1" }, { "Hiss SW", "1" }, { "Hammer", "2" }, { "Sc/HPF", "30" }, { "Dynamics", "50" },
        { "Bias", "6" }, { "Mix", "30" },
    };

    std::vector<Subject> subjects;
    subjects.push_back ({ "ours, default state", false, nullptr, {}, nullptr, {} });
    subjects.push_back ({ "ours, every stage on", false, nullptr, everyStage, nullptr, {} });
    subjects.push_back ({ "LSP Compressor Stereo", true, compressorUri, {}, nullptr, {} });
    subjects.push_back ({ "LSP Limiter Stereo, 2x", true, limiterUri, { { "Oversampling", "Full x2(2L)" } }, nullptr, {} });
    const auto earlierPath = earlier.getFullPathName();
    if (earlier != juce::File())
    {
        subjects.push_back ({ "earlier, default state", false, earlierPath.toRawUTF8(), {}, nullptr, {} });
        subjects.push_back ({ "earlier, every stage on", false, earlierPath.toRawUTF8(), everyStage, nullptr, {} });
    }

    for (auto& s : subjects)
    {
        juce::OwnedArray<juce::PluginDescription> types;
        juce::AudioPluginFormat& format = s.lv2 ? (juce::AudioPluginFormat&) lv2 : (juce::AudioPluginFormat&) vst3;
        format.findAllTypesForFile (types, s.identifier != nullptr ? juce::String (s.identifier) : bundle.getFullPathName());
        if (types.isEmpty())
        {
            std::cerr << s.label << ": not found, left out\n";
            continue;
        }

        juce::String error;
        s.instance = format.createInstanceFromDescription (*types[0], rate, blockSize, error);
        if (s.instance == nullptr)
        {
            std::cerr << s.label << ": " << error << ", left out\n";
            continue;
        }

        // Settings go in after the prepare: the framework's LV2 host builds a new
        // instance of the plug-in there and restores a state saved before any block
        // ran, which still holds the defaults, so a setting made earlier is lost.
        s.instance->setProcessingPrecision (juce::AudioProcessor::singlePrecision);
        s.instance->prepareToPlay (rate, blockSize);

        for (const auto& setting : s.settings)
        {
            auto* parameter = findParameter (*s.instance, setting.parameterName);
            if (parameter == nullptr)
            {
                std::cerr << s.label << ": no parameter " << setting.parameterName << "\n";
                return 2;
            }
            parameter->setValueNotifyingHost (parameter->getValueForText (setting.text));
            std::cerr << s.label << ": " << setting.parameterName << " = " << parameter->getCurrentValueAsText()
                      << " (" << parameter->getValue() << ")\n";
        }
    }
    juce::MessageManager::getInstance()->runDispatchLoopUntil (300);

    const auto source = pinkNoise (2, (int) (seconds * rate));
    for (auto& s : subjects)
        if (s.instance != nullptr)
        {
            timeRun (*s.instance, pinkNoise (2, (int) rate), blockSize);   // warm-up: caches, glides
            // The latency shows that the settings reached the plug-in: an LV2 plug-in
            // reads its controls only in a block, and a peer's oversampling adds to it.
            std::cerr << s.label << ": latency " << s.instance->getLatencySamples() << " samples\n";
        }

    for (int round = 0; round < rounds; ++round)
        for (auto& s : subjects)
            if (s.instance != nullptr)
                s.realtimes.push_back (seconds / timeRun (*s.instance, source, blockSize));

    std::cout << "stereo " << rate << " Hz, blocks of " << blockSize << ", " << seconds << " s of pink noise, "
              << rounds << " interleaved rounds (best, spread)\n"
              << std::fixed << std::setprecision (1);
    for (const auto& s : subjects)
    {
        if (s.realtimes.empty())
            continue;
        const auto [low, high] = std::minmax_element (s.realtimes.begin(), s.realtimes.end());
        std::cout << std::setw (26) << std::left << s.label << std::right << std::setw (8) << *high << "x real time ("
                  << *low << "-" << *high << "), " << std::setw (6) << 1.0e9 / (*high * rate) << " ns per frame\n";
    }

    // Cost ratios at the best figures: ours by default against the compressor,
    // ours with every stage against the limiter.
    const auto best = [&subjects] (size_t i)
    {
        return subjects[i].realtimes.empty() ? 0.0 : *std::max_element (subjects[i].realtimes.begin(), subjects[i].realtimes.end());
    };
    if (best (0) > 0.0 && best (2) > 0.0)
        std::cout << "default state costs " << best (2) / best (0) << "x LSP Compressor Stereo\n";
    if (best (1) > 0.0 && best (3) > 0.0)
        std::cout << "every stage on costs " << best (3) / best (1) << "x LSP Limiter Stereo at 2x\n";
    if (subjects.size() > 5 && best (0) > 0.0 && best (4) > 0.0 && best (1) > 0.0 && best (5) > 0.0)
        std::cout << std::setprecision (3) << "against the earlier build: default state " << best (4) / best (0)
                  << "x the cost, every stage on " << best (5) / best (1) << "x\n";

    for (auto& s : subjects)
        if (s.instance != nullptr)
            s.instance->releaseResources();
    return 0;
}
