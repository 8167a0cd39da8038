// Draws every embedded picture of the plug-in (gui/ArtworkList.h) and writes
// them as PNG files. CMake runs it at build time, before the resources are
// compiled in.
//
//   y52artgen --font Regular.ttf --bold Bold.ttf --out DIR [--only ID]... [--jobs N]
//   y52artgen --font Regular.ttf --bold Bold.ttf --preview DIR
//
// --preview writes mock-ups of the whole panel in both themes and views, for
// looking at the art while drawing it; it is not part of the build.

#include "ArtCatalogue.h"
#include "ArtKit.h"
#include "ArtPreview.h"
#include "ColourQuantiser.h"
#include "PngStripWriter.h"

#include <algorithm>
#include <atomic>
#include <iostream>
#include <thread>

namespace
{
struct Job
{
    const ArtCatalogue::Entry* entry;
    bool dark;
    juce::File file;
};

bool renderJob (const ArtCatalogue& catalogue, const Job& job)
{
    const auto& e = *job.entry;

    // Film strips are stored indexed: they are drawn twice, once to choose the
    // palette and once to write it. Single pictures (the backgrounds with their
    // wide gradients, the overlays) stay RGBA.
    if (e.frames > 1)
    {
        ColourQuantiser palette;
        for (int i = 0; i < e.frames; ++i)
            palette.addFrame (catalogue.renderFrame (e, job.dark, i));
        palette.build();

        PngStripWriter writer (job.file, e.width, e.height, &palette);
        for (int i = 0; i < e.frames; ++i)
            writer.addFrame (catalogue.renderFrame (e, job.dark, i));
        return writer.finish();
    }

    PngStripWriter writer (job.file, e.width, e.height);
    writer.addFrame (catalogue.renderFrame (e, job.dark, 0));
    return writer.finish();
}

int fail (const juce::String& message)
{
    std::cerr << "y52artgen: " << message << std::endl;
    return 1;
}
} // namespace

int main (int argc, char** argv)
{
    juce::File fontFile, boldFile, outDir, previewDir;
    juce::StringArray only;
    int jobs = juce::jlimit (1, 8, (int) std::thread::hardware_concurrency());

    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (argv[i]);
        const auto next = [&] { return i + 1 < argc ? juce::String (argv[++i]) : juce::String(); };
        if (arg == "--font") fontFile = juce::File (next());
        else if (arg == "--bold") boldFile = juce::File (next());
        else if (arg == "--out") outDir = juce::File (next());
        else if (arg == "--preview") previewDir = juce::File (next());
        else if (arg == "--only") only.add (next());
        else if (arg == "--jobs") jobs = juce::jmax (1, next().getIntValue());
        else return fail ("unknown argument " + arg);
    }

    if (! ArtKit::loadTypefaces (fontFile, boldFile))
        return fail ("cannot load the typefaces (--font, --bold)");

    ArtCatalogue catalogue;

    if (previewDir != juce::File())
    {
        const bool written = ArtPreview (catalogue).writeAll (previewDir);
        ArtKit::releaseTypefaces();
        juce::DeletedAtShutdown::deleteAll();
        return written ? 0 : fail ("cannot write the preview");
    }

    if (outDir == juce::File() || ! outDir.createDirectory())
        return fail ("no output folder (--out)");

    std::vector<Job> work;
    for (const auto& e : ArtCatalogue::entries())
    {
        if (! only.isEmpty() && ! only.contains (e.id))
            continue;
        if (catalogue.findPainter (e.id) == nullptr)
            return fail ("nothing draws " + e.id);
        if (e.frames < 1 || e.height % e.frames != 0)
            return fail (e.id + ": height is not a whole number of frames");

        work.push_back ({ &e, false, outDir.getChildFile (e.brightFile + ".png") });
        if (e.themed())
            work.push_back ({ &e, true, outDir.getChildFile (e.darkFile + ".png") });
    }

    // Largest pictures first, so that the workers finish close together.
    std::stable_sort (work.begin(), work.end(), [] (const Job& a, const Job& b)
                      { return (long) a.entry->width * a.entry->height > (long) b.entry->width * b.entry->height; });

    std::atomic<size_t> nextJob { 0 };
    std::atomic<bool> allWritten { true };
    std::vector<std::thread> workers;
    for (int t = 0; t < jobs; ++t)
        workers.emplace_back ([&]
        {
            for (auto i = nextJob++; i < work.size(); i = nextJob++)
                if (! renderJob (catalogue, work[i]))
                {
                    std::cerr << "y52artgen: cannot write " << work[i].file.getFullPathName() << std::endl;
                    allWritten = false;
                }
        });
    for (auto& w : workers)
        w.join();

    ArtKit::releaseTypefaces();
    juce::DeletedAtShutdown::deleteAll();
    return allWritten ? 0 : 1;
}
