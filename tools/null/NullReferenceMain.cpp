// Writes or checks the chain's null references (see NullRender.h):
//
//   y52nullref --write DIR     renders every configuration at every rate (double
//                              precision) into DIR, one file per render
//   y52nullref --compare DIR   renders again in double and float and prints the
//                              peak and RMS difference from DIR's files in dBFS
//   y52nullref --step -        switches OverDrive from 0 to 50 under a -12 dBFS
//                              1 kHz tone at 48 kHz and prints the largest
//                              sample-to-sample step in the 50 ms before and
//                              the 10 ms after the switch
//
// scripts/null-references.sh builds this program at any commit and writes that
// commit's references.

#include "NullRender.h"

#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <string>

namespace
{
int usage()
{
    std::cerr << "usage: y52nullref --write DIR | --compare DIR | --step -\n";
    return 2;
}

/** The largest sample-to-sample step in [from, to) and where it is. */
std::pair<double, int> largestStep (const juce::AudioBuffer<double>& b, int from, int to)
{
    std::pair<double, int> m { 0.0, from };
    for (int c = 0; c < b.getNumChannels(); ++c)
        for (int i = std::max (1, from); i < to; ++i)
            if (std::abs (b.getSample (c, i) - b.getSample (c, i - 1)) > m.first)
                m = { std::abs (b.getSample (c, i) - b.getSample (c, i - 1)), i };
    return m;
}

/** OverDrive switched on after a second of the tone, with Soul off and on, at
    the base rate and oversampled. */
int measureSteps()
{
    constexpr double rate = 48000.0;
    // The drift moves the ratio now and then, which makes steps of its own: the
    // 10 ms after the switch are compared with the 50 ms before it.
    const int before = (int) rate, after = (int) (0.3 * rate), window = (int) (0.05 * rate),
              afterWindow = (int) (0.01 * rate);
    const double amplitude = std::pow (10.0, -12.0 / 20.0);

    const nullrender::Configuration cases[] {
        { "default", {} },
        { "soul", { { ids::soul, 1 } } },
        { "os-soul", { { ids::osSwitch, 1 }, { ids::soul, 1 } } },
    };

    std::cout << std::setprecision (5);
    for (const auto& configuration : cases)
    {
        auto p = nullrender::makeProcessor (configuration, rate, true);
        const auto tone = [&] (int start, int n)
        {
            juce::AudioBuffer<double> b (4, n);
            for (int c = 0; c < 4; ++c)
                for (int i = 0; i < n; ++i)
                    b.setSample (c, i, (double) (float) (amplitude * std::sin (juce::MathConstants<double>::twoPi * 1000.0
                                                                               * (start + i) / rate)));
            return b;
        };

        const auto first = nullrender::render<double> (*p, tone (0, before), rate);
        auto* od = p->apvts.getParameter (ids::overDrive);
        od->setValueNotifyingHost (od->convertTo0to1 (50.0f));
        const auto second = nullrender::render<double> (*p, tone (before, after), rate, false, before);

        const double steady = largestStep (first, before - window, before).first;
        juce::AudioBuffer<double> joined (2, 2 * window);
        for (int c = 0; c < 2; ++c)
        {
            joined.copyFrom (c, 0, first, c, before - window, window);
            joined.copyFrom (c, window, second, c, 0, window);
        }
        const auto [atSwitch, where] = largestStep (joined, window, window + afterWindow);
        std::cout << std::setw (10) << std::left << configuration.name << " largest step before " << steady
                  << ", in the 10 ms after the switch " << atSwitch << " (" << atSwitch / steady << " x, "
                  << (where - window) * 1000.0 / rate << " ms after it)\n";
    }
    return 0;
}

int writeAll (const juce::File& dir)
{
    if (! dir.createDirectory())
        return 1;
    for (const auto& configuration : nullrender::configurations())
        for (double rate : nullrender::rates)
        {
            const auto file = dir.getChildFile (nullrender::referenceName (configuration, rate));
            const auto data = nullrender::encode (nullrender::renderCorpus (configuration, rate, true));
            if (! file.replaceWithData (data.getData(), data.getSize()))
            {
                std::cerr << "cannot write " << file.getFullPathName() << "\n";
                return 1;
            }
            std::cout << file.getFileName() << "\n";
        }
    return 0;
}

int compareAll (const juce::File& dir)
{
    double worstPeak = -400.0, worstRms = -400.0;
    std::cout << std::fixed << std::setprecision (1);
    for (const auto& configuration : nullrender::configurations())
        for (double rate : nullrender::rates)
        {
            juce::MemoryBlock data;
            dir.getChildFile (nullrender::referenceName (configuration, rate)).loadFileAsData (data);
            const auto reference = nullrender::decode (data, nullrender::corpusLength (rate));
            if (reference.getNumSamples() == 0)
            {
                std::cerr << "missing or short: " << nullrender::referenceName (configuration, rate) << "\n";
                return 1;
            }
            for (bool doublePrecision : { true, false })
            {
                const auto d = nullrender::difference (
                    nullrender::renderCorpus (configuration, rate, doublePrecision), reference);
                worstPeak = std::max (worstPeak, d.peakDb);
                worstRms = std::max (worstRms, d.rmsDb);
                std::cout << std::setw (44) << std::left << configuration.name << std::right << std::setw (7)
                          << (int) rate << (doublePrecision ? " double" : " float ") << "  peak " << std::setw (7)
                          << d.peakDb << "  rms " << std::setw (7) << d.rmsDb << "\n";
            }
        }
    std::cout << "worst: peak " << worstPeak << " dBFS, rms " << worstRms << " dBFS\n";
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 3)
        return usage();

    // The processor may look for its preset folder: keep it away from the user's files.
    std::string home = (std::filesystem::temp_directory_path() / "y52-nullref-home-XXXXXX").string();
    if (::mkdtemp (home.data()) == nullptr)
        return 3;
    ::setenv ("HOME", home.c_str(), 1);
    ::unsetenv ("XDG_CONFIG_HOME");
    ::unsetenv ("XDG_DOCUMENTS_DIR");
    ::unsetenv ("XDG_DATA_HOME");

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        const std::string mode = argv[1];
        const auto dir = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String (argv[2]));
        result = mode == "--write" ? writeAll (dir) : mode == "--compare" ? compareAll (dir)
                                                    : mode == "--step"  ? measureSteps()
                                                                        : usage();
    }

    std::error_code ignored;
    std::filesystem::remove_all (home, ignored);
    return result;
}
