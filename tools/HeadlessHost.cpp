// A small headless VST3 host. It loads a bundle as a DAW would (through the
// framework's plug-in format manager), prints what the plug-in declares, and
// renders a test signal through it in host-sized blocks into a WAV file.
//
//   y52host [bundle.vst3] [--out out.wav] [--in in.wav] [--rate 48000]
//           [--block 512] [--seconds 4] [--param "Name=text"]...
//           [--save-state FILE] [--load-state FILE] [--load-state-unchecked FILE]
//           [--double] [--measure-latency]
//
// --load-state takes a state this host saved or a plug-in state block (a preset
// file); a file that the plug-in's state reader would refuse is refused here
// with the reason. --load-state-unchecked hands a plug-in state block to the
// plug-in as it is, so that the plug-in's own refusal can be tried.

#include "ToleratedXErrors.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include "processor/StateBlock.h"

#include <cmath>
#include <iostream>

namespace
{
// The framework's VST3 host stores a plug-in's state as this XML element with
// the component's state, base64, in a child.
const juce::String hostStateTag { "VST3PluginState" };
// Looked up by checkedHostState to unpack a state and written by hostStateAround to pack one, so
// both directions depend on the same spelling.
const juce::String componentStateTag { "IComponent" };

// Everything the command line can set. A default-constructed File for input, saveState or
// loadState means that the option was not given, which is how run() decides whether to do that
// step.
struct Options
{
    juce::File bundle = juce::File ("~/.vst3/Y52 Drezo.vst3");
    juce::File output = juce::File::getCurrentWorkingDirectory().getChildFile ("y52host-out.wav");
    juce::File input;
    juce::File saveState, loadState;
    // False only for --load-state-unchecked; run() then wraps the file's bytes without parsing
    // them first.
    bool checkLoadedState = true;
    double sampleRate = 48000.0;
    int blockSize = 512;
    double seconds = 4.0;
    bool doublePrecision = false;
    bool measureLatency = false;
    double showEditorSeconds = 0.0; // > 0: open the editor in a window for this long
    juce::StringPairArray parameterTexts; // parameter name -> text, applied in the order given
    // Names as given, one entry per --param. A name given twice stands here twice while
    // parameterTexts keeps only its last text, so that last text is applied both times.
    juce::StringArray parameterOrder;
};

void printUsage()
{
    std::cout << "usage: y52host [bundle.vst3] [--out FILE.wav] [--in FILE.wav] [--rate HZ] [--block N]\n"
                 "               [--seconds S] [--param \"Name=text\"]... [--save-state FILE]\n"
                 "               [--load-state FILE] [--load-state-unchecked FILE] [--double]\n"
                 "               [--measure-latency]\n"
                 "               [--show-editor SECONDS]\n";
}

// Success is judged at the end by error being empty, so the caller must pass in an empty string.
// Options may come in any order, and a repeated option overrides the earlier one, except --param,
// which accumulates.
bool parseArguments (const juce::StringArray& args, Options& options, juce::String& error)
{
    for (int i = 0; i < args.size(); ++i)
    {
        const auto& arg = args[i];
        // Takes the following argument and moves i past it, so that the loop does not read the
        // value as an option. The value is taken whatever it looks like: "--out --double" writes
        // to a file named "--double".
        const auto needValue = [&] (juce::String& value)
        {
            if (i + 1 >= args.size())
            {
                error = "missing value after " + arg;
                return false;
            }
            value = args[++i];
            return true;
        };

        juce::String value;
        if (arg == "--help" || arg == "-h")
        {
            printUsage();
            std::exit (0);
        }
        else if (arg == "--double")
            options.doublePrecision = true;
        else if (arg == "--measure-latency")
            options.measureLatency = true;
        else if (arg.startsWith ("--"))
        {
            // The value is fetched before the option's name is checked, so an unknown option in
            // last place is reported as a missing value rather than as unknown.
            if (! needValue (value))
                return false;

            // getChildFile leaves an absolute path as it is and resolves a relative one against
            // the working directory, so both forms work for all the file options.
            if (arg == "--out")
                options.output = juce::File::getCurrentWorkingDirectory().getChildFile (value);
            else if (arg == "--in")
                options.input = juce::File::getCurrentWorkingDirectory().getChildFile (value);
            else if (arg == "--save-state")
                options.saveState = juce::File::getCurrentWorkingDirectory().getChildFile (value);
            else if (arg == "--load-state" || arg == "--load-state-unchecked")
            {
                // Both fields are set together, so if the two load options are mixed, the last one
                // decides the file as well as whether it is checked.
                options.loadState = juce::File::getCurrentWorkingDirectory().getChildFile (value);
                options.checkLoadedState = arg == "--load-state";
            }
            else if (arg == "--rate")
                options.sampleRate = value.getDoubleValue();
            else if (arg == "--block")
                options.blockSize = value.getIntValue();
            else if (arg == "--show-editor")
                options.showEditorSeconds = value.getDoubleValue();
            else if (arg == "--seconds")
                options.seconds = value.getDoubleValue();
            else if (arg == "--param")
            {
                // Only the first "=" splits: "Mode=a=b" gives the name "Mode" and the text "a=b".
                // An empty text ("Mode=") is accepted, an empty name is not.
                const auto name = value.upToFirstOccurrenceOf ("=", false, false).trim();
                if (name.isEmpty() || ! value.contains ("="))
                {
                    error = "--param expects Name=text, got " + value;
                    return false;
                }
                options.parameterOrder.add (name);
                options.parameterTexts.set (name, value.fromFirstOccurrenceOf ("=", false, false).trim());
            }
            else
            {
                error = "unknown option " + arg;
                return false;
            }
        }
        else
            options.bundle = juce::File::getCurrentWorkingDirectory().getChildFile (arg);
    }

    // Text that is not a number reads as 0, and 0 falls outside all three ranges, so a mistyped
    // rate, block or length is refused here too. The limits also keep the sample count within an
    // int: 768000 Hz for 600 s is 460.8 million samples.
    if (options.sampleRate < 8000.0 || options.sampleRate > 768000.0)
        error = "sample rate out of range";
    else if (options.blockSize < 1 || options.blockSize > 65536)
        error = "block size out of range";
    else if (options.seconds <= 0.0 || options.seconds > 600.0)
        error = "length out of range";

    return error.isEmpty();
}

/** Stereo test signal: a logarithmic sine sweep 40 Hz .. 12 kHz at -12 dBFS with
    a short noise burst at -3 dBFS every half second, so both the steady-state
    and the transient behaviour of a dynamics processor are exercised. */
juce::AudioBuffer<float> makeTestSignal (double sampleRate, double seconds)
{
    const int length = (int) std::ceil (sampleRate * seconds);
    juce::AudioBuffer<float> signal (2, length);
    juce::Random random (52); // fixed seed: identical renders run to run

    const double f0 = 40.0, f1 = 12000.0;
    // Growth rate of the sweep, chosen so that f0 * exp (k * seconds) equals f1. For 4 s, k = ln
    // (300) / 4, about 1.426 per second.
    const double k = std::log (f1 / f0) / seconds;
    const double sweepGain = std::pow (10.0, -12.0 / 20.0);
    const double burstGain = std::pow (10.0, -3.0 / 20.0);
    // At 48 kHz a burst starts every 24000 samples and lasts 2400 (50 ms), the first one at sample
    // 0. The lowest accepted rate still gives a period of 4000, so the modulo below never divides
    // by zero.
    const int burstPeriod = (int) (sampleRate * 0.5);
    const int burstLength = (int) (sampleRate * 0.05);

    for (int n = 0; n < length; ++n)
    {
        const double t = n / sampleRate;
        // The phase is the integral of the rising frequency, not frequency times time; the latter
        // would sweep too fast and overshoot 12 kHz. The -1 makes the phase start at 0.
        const double phase = juce::MathConstants<double>::twoPi * f0 * (std::exp (k * t) - 1.0) / k;
        double left = sweepGain * std::sin (phase);
        // An eighth of a cycle ahead of the left channel, so the two channels differ and a stereo
        // fault such as swapped or summed channels can show.
        double right = sweepGain * std::sin (phase + 0.25 * juce::MathConstants<double>::pi);

        if (n % burstPeriod < burstLength)
        {
            left += burstGain * (random.nextDouble() * 2.0 - 1.0);
            right += burstGain * (random.nextDouble() * 2.0 - 1.0);
        }

        // The two gains add up to about 0.251 + 0.708 = 0.959, so the limit is not reached with
        // the present levels; it matters if either gain is raised.
        signal.setSample (0, n, (float) juce::jlimit (-1.0, 1.0, left));
        signal.setSample (1, n, (float) juce::jlimit (-1.0, 1.0, right));
    }

    return signal;
}

// Loads a whole file as exactly two channels, the layout render() reads from. On success
// sampleRate is overwritten with the file's own rate; on failure error is set and signal is left
// untouched.
bool readWav (const juce::File& file, double& sampleRate, juce::AudioBuffer<float>& signal, juce::String& error)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    if (reader == nullptr)
    {
        error = "cannot read audio file " + file.getFullPathName();
        return false;
    }
    // The limit is 2^28 = 268435456 samples per channel, about 93 minutes at 48 kHz, which also
    // makes the cast to int below lossless.
    if (reader->lengthInSamples <= 0 || reader->lengthInSamples > (juce::int64) 1 << 28)
    {
        error = "audio file is empty or too long: " + file.getFullPathName();
        return false;
    }

    sampleRate = reader->sampleRate;
    const int length = (int) reader->lengthInSamples;
    juce::AudioBuffer<float> raw ((int) juce::jmax (1u, reader->numChannels), length);
    reader->read (&raw, 0, length, 0, true, true);

    signal.setSize (2, length);
    // Channel 1 falls back to channel 0 for a mono file, so both sides get the same signal.
    // Channels beyond the second are dropped.
    for (int ch = 0; ch < 2; ++ch)
        signal.copyFrom (ch, 0, raw, juce::jmin (ch, raw.getNumChannels() - 1), 0, length);
    return true;
}

// Writes 24-bit PCM with as many channels as the signal has. The file is complete only once the
// writer has been destroyed on return, since that is when the header gets its final sizes.
bool writeWav (const juce::File& file, double sampleRate, const juce::AudioBuffer<float>& signal, juce::String& error)
{
    // A FileOutputStream on an existing file continues at its end, so an old render has to go
    // first or the new one would be appended to it.
    file.deleteFile();
    std::unique_ptr<juce::FileOutputStream> stream (file.createOutputStream());
    if (stream == nullptr)
    {
        error = "cannot write " + file.getFullPathName();
        return false;
    }

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), sampleRate, (unsigned int) signal.getNumChannels(), 24, {}, 0));
    // Until the writer exists the unique_ptr still owns the stream, so this early return closes
    // it.
    if (writer == nullptr)
    {
        error = "cannot create a WAV writer for " + file.getFullPathName();
        return false;
    }
    stream.release(); // the writer owns the stream now
    return writer->writeFromAudioSampleBuffer (signal, 0, signal.getNumSamples());
}

void printLevels (const char* label, const juce::AudioBuffer<float>& signal)
{
    // A NaN sample would go unseen in the figures: std::max keeps the old peak, and a NaN rms
    // fails the comparison in toDb and prints as -100. That is why finite is tracked separately.
    float peak = 0.0f;
    double sumSquares = 0.0;
    bool finite = true;
    for (int ch = 0; ch < signal.getNumChannels(); ++ch)
    {
        const float* data = signal.getReadPointer (ch);
        for (int n = 0; n < signal.getNumSamples(); ++n)
        {
            finite = finite && std::isfinite (data[n]);
            peak = std::max (peak, std::abs (data[n]));
            sumSquares += (double) data[n] * data[n];
        }
    }
    // At least 1, so that an empty signal gives -100 dB instead of a division by zero.
    const double count = juce::jmax (1.0, (double) signal.getNumChannels() * signal.getNumSamples());
    const double rms = std::sqrt (sumSquares / count);
    // Amplitudes of 1e-5 or less are shown as -100 dB, which is the level of 1e-5 itself, and the
    // logarithm of 0 is avoided.
    const auto toDb = [] (double x) { return x > 1.0e-5 ? 20.0 * std::log10 (x) : -100.0; };

    std::cout << label << " peak " << juce::String (toDb (peak), 2) << " dBFS, rms " << juce::String (toDb (rms), 2)
              << " dBFS" << (finite ? "" : ", NON-FINITE SAMPLES") << "\n";
}

void printDescription (juce::AudioPluginInstance& plugin)
{
    std::cout << "name: " << plugin.getName() << "\n";

    for (const bool isInput : { true, false })
        for (int i = 0; i < plugin.getBusCount (isInput); ++i)
            if (auto* bus = plugin.getBus (isInput, i))
                std::cout << (isInput ? "input bus " : "output bus ") << i << ": " << bus->getName() << " ("
                          << bus->getCurrentLayout().getDescription() << (bus->isEnabled() ? "" : ", disabled")
                          << ")\n";

    const auto& parameters = plugin.getParameters();
    std::cout << "parameters: " << parameters.size() << "\n";
    for (auto* parameter : parameters)
        std::cout << "  " << parameter->getParameterIndex() << " " << parameter->getName (64) << " = "
                  << parameter->getCurrentValueAsText() << "\n";
}

// Ignores case and returns the first match in the plug-in's parameter order, or null if there is
// none. The pointer belongs to the plug-in and is valid only as long as it lives.
juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (auto* parameter : plugin.getParameters())
        if (parameter->getName (128).equalsIgnoreCase (name))
            return parameter;
    return nullptr;
}

// Sends the input through the plug-in in blocks and collects its main output as float. Sample must
// match the precision set before prepareToPlay, blockSize must not exceed the prepared size, and
// input needs two channels if the main bus has two or more.
template <typename Sample>
void render (juce::AudioPluginInstance& plugin, const juce::AudioBuffer<float>& input, juce::AudioBuffer<float>& output,
             int blockSize)
{
    // processBlock works in place, so the buffer needs room for whichever side has more channels,
    // over all buses.
    const int totalChannels = juce::jmax (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels());
    const int mainInputs = plugin.getMainBusNumInputChannels();
    const int mainOutputs = plugin.getMainBusNumOutputChannels();
    juce::AudioBuffer<Sample> block (totalChannels, blockSize);
    juce::MidiBuffer midi;

    output.setSize (mainOutputs, input.getNumSamples());

    for (int start = 0; start < input.getNumSamples(); start += blockSize)
    {
        const int count = juce::jmin (blockSize, input.getNumSamples() - start);
        // The last block may be shorter: 1000 samples in blocks of 512 run as 512 and 488. The
        // final argument keeps the existing allocation when the buffer shrinks.
        block.setSize (totalChannels, count, false, false, true);
        block.clear(); // the side-chain channels stay silent

        for (int ch = 0; ch < juce::jmin (mainInputs, 2); ++ch)
            for (int n = 0; n < count; ++n)
                block.setSample (ch, n, (Sample) input.getSample (ch, start + n));

        plugin.processBlock (block, midi);

        // The output is taken from the channels that held the input, since the plug-in has
        // overwritten them by now. The main bus comes first in the buffer, so its channels start
        // at 0.
        for (int ch = 0; ch < mainOutputs; ++ch)
            for (int n = 0; n < count; ++n)
                output.setSample (ch, start + n, (float) block.getSample (ch, n));
    }
}

/** The delay of a click through the plug-in (from a fresh prepare): the offset of
    the largest output sample of the first channel from the click. */
template <typename Sample>
int measureClickDelay (juce::AudioPluginInstance& plugin, double sampleRate, int blockSize)
{
    // One second with the click in the middle. At 48 kHz the click is at 24000, so a largest
    // sample at 24064 gives 64. Delays of half a second or more cannot be seen.
    const int length = (int) sampleRate;
    const int clickAt = length / 2;
    juce::AudioBuffer<float> click (2, length), response;
    click.clear();
    click.setSample (0, clickAt, 0.25f);
    click.setSample (1, clickAt, 0.25f);

    plugin.releaseResources();
    plugin.prepareToPlay (sampleRate, blockSize);
    render<Sample> (plugin, click, response, blockSize);

    // The strict comparison keeps the earliest of equal peaks. A silent response leaves this at 0
    // and the result is minus half a second in samples, so a large negative figure means that
    // nothing came through.
    int largest = 0;
    for (int n = 1; n < response.getNumSamples(); ++n)
        if (std::abs (response.getSample (0, n)) > std::abs (response.getSample (0, largest)))
            largest = n;
    return largest - clickAt;
}

/** Opens the plug-in's editor in a desktop window for a while (for a look, or a
    screenshot with `import -window root`), then closes it. Needs a display. */
void showEditor (juce::AudioPluginInstance& plugin, double seconds)
{
    // Has to come before the editor and its window are created, because their set-up raises the
    // errors it absorbs.
    tolerateXErrors();
    auto* editor = plugin.createEditorIfNeeded();
    if (editor == nullptr)
    {
        std::cerr << "warning: the plug-in has no editor\n";
        return;
    }

    juce::DocumentWindow window (plugin.getName(), juce::Colours::black, 0, true);
    window.setUsingNativeTitleBar (true);
    // Non-owned: the window must not delete the editor, which this function does itself below.
    window.setContentNonOwned (editor, true);
    window.setTopLeftPosition (0, 0);
    window.setVisible (true);
    std::cout << "editor open: " << editor->getWidth() << " x " << editor->getHeight() << "\n";
    juce::MessageManager::getInstance()->runDispatchLoopUntil ((int) (seconds * 1000.0));

    // The window outlives the editor until the end of the scope, so it has to let go of it first.
    // The editor in turn must be gone before run() destroys the plug-in.
    window.clearContentComponent();
    delete editor;
}

/** A plug-in state block (a preset file's bytes) as this host stores a VST3
    plug-in's state: the component's state, base64, in the framework's XML. */
juce::MemoryBlock hostStateAround (const juce::MemoryBlock& pluginBlock)
{
    juce::XmlElement state (hostStateTag);
    // toBase64Encoding writes JUCE's own form, with the byte count ahead of the data, not plain
    // base64. fromBase64Encoding in checkedHostState is its counterpart.
    state.createNewChildElement (componentStateTag)->addTextElement (pluginBlock.toBase64Encoding());
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (state, block);
    return block;
}

/** The state to hand to the plug-in for a file's bytes: a state this host saved,
    or a plug-in state block wrapped as one. Both the host's XML and the plug-in's
    block inside go through the plug-in's own state reader first (the host's
    parser is the framework's, which hangs or overflows on the same text); on a
    refusal why says why and the result is empty. */
juce::MemoryBlock checkedHostState (const juce::MemoryBlock& file, juce::String& why)
{
    // The caller judges by why, not by the returned block, so why must come in empty and every
    // refusal below has to leave a text in it.
    const auto xml = StateBlock::parse (file.getData(), file.getSize(), &why);
    if (xml == nullptr)
        return {};

    // A bare plug-in block has already passed the reader at this point and only needs wrapping; a
    // host state still has its inner block to be checked.
    if (StateBlock::hasStateRoot (*xml))
        return hostStateAround (file);

    if (xml->getTagName() != hostStateTag)
    {
        why = "its root element <" + xml->getTagName() + "> is neither a host state nor the plug-in's state";
        return {};
    }

    juce::MemoryBlock pluginBlock;
    const auto* component = xml->getChildByName (componentStateTag);
    if (component == nullptr || ! pluginBlock.fromBase64Encoding (component->getAllSubText()))
    {
        why = "it holds no plug-in state";
        return {};
    }

    // The second pass reads the decoded block inside the host's XML. If it is accepted, the file's
    // bytes are returned unchanged instead of being packed again.
    const auto inner = StateBlock::parse (pluginBlock.getData(), pluginBlock.getSize(), &why);
    if (inner != nullptr && ! StateBlock::hasStateRoot (*inner))
        why = "its plug-in state's root element <" + inner->getTagName() + "> is not the plug-in's";
    else if (inner == nullptr)
        why = "its plug-in state: " + why;
    return why.isEmpty() ? file : juce::MemoryBlock();
}

// Carries out the whole session in a fixed order: load, state, parameters, prepare, render, write,
// save, editor. Returns 0 on success and 2 at the first error, so a failure skips all later steps.
int run (const Options& options)
{
    juce::AudioPluginFormatManager formatManager;
    formatManager.addFormat (new juce::VST3PluginFormat());
    auto* format = formatManager.getFormat (0);

    if (! options.bundle.exists())
    {
        std::cerr << "error: no plug-in bundle at " << options.bundle.getFullPathName() << "\n";
        return 2;
    }

    juce::OwnedArray<juce::PluginDescription> types;
    format->findAllTypesForFile (types, options.bundle.getFullPathName());
    if (types.isEmpty())
    {
        std::cerr << "error: " << options.bundle.getFullPathName() << " holds no VST3 plug-in\n";
        return 2;
    }

    juce::String error;
    // Only the first plug-in type found in the bundle is used.
    auto plugin = formatManager.createPluginInstance (*types[0], options.sampleRate, options.blockSize, error);
    if (plugin == nullptr)
    {
        std::cerr << "error: cannot create the plug-in: " << error << "\n";
        return 2;
    }

    if (options.loadState != juce::File())
    {
        juce::MemoryBlock state;
        if (! options.loadState.loadFileAsData (state))
        {
            std::cerr << "error: cannot read state file " << options.loadState.getFullPathName() << "\n";
            return 2;
        }

        juce::String why;
        if (options.checkLoadedState)
            state = checkedHostState (state, why);
        else
            state = hostStateAround (state);

        if (why.isNotEmpty())
        {
            std::cerr << "error: state file " << options.loadState.getFullPathName() << " refused: " << why << "\n";
            return 2;
        }

        const auto start = juce::Time::getHighResolutionTicks();
        // The state goes in before the --param values, so those override what the state has set.
        // The time printed covers this call alone.
        plugin->setStateInformation (state.getData(), (int) state.getSize());
        const auto ms = juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start) * 1000.0;
        std::cout << "state: " << options.loadState.getFileName() << " handed to the plug-in in " << ms << " ms\n";
    }

    for (const auto& name : options.parameterOrder)
    {
        auto* parameter = findParameter (*plugin, name);
        if (parameter == nullptr)
        {
            std::cerr << "error: the plug-in has no parameter named " << name << "\n";
            return 2;
        }
        // The plug-in turns the text into its normalised 0..1 value, so texts are written the way
        // the plug-in displays them.
        const auto text = options.parameterTexts[name];
        parameter->setValueNotifyingHost (parameter->getValueForText (text));
    }

    // --double falls back to float if the plug-in does not support it. The precision has to be set
    // before prepareToPlay, and the same flag later picks the matching render instantiation.
    const bool useDouble = options.doublePrecision && plugin->supportsDoublePrecisionProcessing();
    plugin->setProcessingPrecision (useDouble ? juce::AudioProcessor::doublePrecision
                                              : juce::AudioProcessor::singlePrecision);
    plugin->prepareToPlay (options.sampleRate, options.blockSize);

    // Latency changes reach the host through the message thread.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (300);

    printDescription (*plugin);
    std::cout << "latency: " << plugin->getLatencySamples() << " samples\n";
    std::cout << "precision: " << (useDouble ? "double" : "float") << ", rate " << options.sampleRate << " Hz, block "
              << options.blockSize << "\n";

    // Starts as the --rate value and is replaced by the input file's rate, if there is one. From
    // here on this variable counts, for the delay measurement and the output file as well.
    double sampleRate = options.sampleRate;
    juce::AudioBuffer<float> input;
    if (options.input != juce::File())
    {
        if (! readWav (options.input, sampleRate, input, error))
        {
            std::cerr << "error: " << error << "\n";
            return 2;
        }
        // The plug-in was prepared for --rate, so a file at another rate needs a new prepare; the
        // file itself is not resampled.
        if (sampleRate != options.sampleRate)
        {
            plugin->releaseResources();
            plugin->prepareToPlay (sampleRate, options.blockSize);
        }
    }
    else
        input = makeTestSignal (sampleRate, options.seconds);

    juce::AudioBuffer<float> output;
    if (useDouble)
        render<double> (*plugin, input, output, options.blockSize);
    else
        render<float> (*plugin, input, output, options.blockSize);

    // Runs after the real render because it prepares the plug-in anew and feeds it a click; output
    // is already filled and stays as it was.
    if (options.measureLatency)
    {
        const int delay = useDouble ? measureClickDelay<double> (*plugin, sampleRate, options.blockSize)
                                    : measureClickDelay<float> (*plugin, sampleRate, options.blockSize);
        std::cout << "measured delay: " << delay << " samples\n";
    }
    plugin->releaseResources();

    printLevels ("input: ", input);
    printLevels ("output:", output);

    if (! writeWav (options.output, sampleRate, output, error))
    {
        std::cerr << "error: " << error << "\n";
        return 2;
    }
    std::cout << "wrote " << options.output.getFullPathName() << "\n";

    if (options.saveState != juce::File())
    {
        juce::MemoryBlock state;
        // Taken after rendering, so it holds the loaded state and the --param values as they stand
        // then. --load-state accepts the resulting file.
        plugin->getStateInformation (state);
        if (! options.saveState.replaceWithData (state.getData(), state.getSize()))
        {
            std::cerr << "error: cannot write state file " << options.saveState.getFullPathName() << "\n";
            return 2;
        }
        std::cout << "saved state (" << state.getSize() << " bytes) to " << options.saveState.getFullPathName() << "\n";
    }

    if (options.showEditorSeconds > 0.0)
        showEditor (*plugin, options.showEditorSeconds);

    // The plug-in is destroyed while the message manager is still running, and the short loop then
    // delivers messages left over from its shutdown.
    plugin.reset();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    // Sets up the message manager that run() pumps, and must outlive everything run() creates.
    juce::ScopedJuceInitialiser_GUI juce;

    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::CharPointer_UTF8 (argv[i]));

    Options options;
    juce::String error;
    if (! parseArguments (args, options, error))
    {
        std::cerr << "error: " << error << "\n";
        printUsage();
        return 2;
    }

    return run (options);
}
