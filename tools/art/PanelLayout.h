#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** The main view's control slots on its layout grid (half units of the 962-unit
    design width, which are also the pixels of the panel pictures), in the full
    and the compact view. The panel pictures print their labels and scales around
    these slots, and the preview places the control pictures into them. A slot
    the compact view leaves out has an empty compact rectangle. */
struct PanelLayout
{
    using Rect = juce::Rectangle<float>;

    struct Slot
    {
        const char* picture; // the ArtworkList id drawn in the slot
        Rect full, compact;
        int previewFrame = -1; // frame shown by the preview; -1 the middle one
        float imageWidth = 0.0f; // drawn width when not the slot's width
        float centreX = 0.0f, centreY = 0.0f; // picture centre as fractions of the slot, 0 = top-left placement
    };

    static constexpr float width = 1924.0f;
    static constexpr float fullHeight = 822.0f;
    static constexpr float compactHeight = 562.0f;
    static constexpr float headerHeight = 48.0f;

    static const std::vector<Slot>& slots()
    {
        static const std::vector<Slot> list {
            { "bypassButton", { 6, 5, 60, 38 }, { 6, 5, 60, 38 }, 0 },
            { "phaseButton", { 70, 5, 58, 38 }, { 70, 5, 58, 38 }, 0 },
            { "sideChainButton", { 132, 5, 58, 38 }, { 132, 5, 58, 38 }, 1 },
            { "hammerSelector", { 194, 5, 58, 38 }, { 194, 5, 58, 38 }, 0 },
            { "hissButton", { 256, 5, 65, 38 }, { 256, 5, 65, 38 }, 1 },
            { "subButton", { 325, 5, 65, 38 }, { 325, 5, 65, 38 }, 0 },
            { "oversamplingButton", { 394, 5, 60, 38 }, { 394, 5, 60, 38 }, 1 },
            { "osTypeSelector", { 458, 5, 77, 38 }, { 458, 5, 77, 38 }, 0 },
            { "presetPrevButton", { 728, 0, 30, 36 }, { 728, 0, 30, 36 }, 0 },
            { "presetNextButton", { 1166, 0, 30, 36 }, { 1166, 0, 30, 36 }, 0 },
            { "abSwitchButton", { 1205, 5, 96, 38 }, { 1205, 5, 96, 38 }, 0 },
            { "abCopyButton", { 1305, 5, 64, 38 }, { 1305, 5, 64, 38 }, 0 },
            { "outputModeSelector", { 1386, 5, 75, 38 }, { 1386, 5, 75, 38 }, 1 },
            { "limiterThresholdLcd", { 1466, 7, 120, 38 }, { 1466, 7, 120, 38 }, 12 },
            { "limiterReleaseLcd", { 1591, 7, 120, 38 }, { 1591, 7, 120, 38 }, 20 },
            { "outputGainReduction", { 1716, 7, 104, 34 }, { 1716, 7, 104, 34 }, 30 },
            { "settingsButton", { 1860, 5, 62, 38 }, { 1860, 5, 62, 38 }, 0 },
            { "themeButton", { 1866, 55, 50, 50 }, { 1866, 55, 50, 50 }, 0 },
            { "compactButton", { 1755, 63, 65, 32 }, { 1755, 63, 65, 32 }, 0 },

            { "compressorGainReduction", { 162, 177, 256, 210 }, { 160, 180, 245, 210 }, 40 },
            { "thresholdKnob", { 178, 191, 225, 260 }, { 171, 191, 225, 260 } },
            { "psiFader", { 810, 119, 152, 403 }, { 1391, 128, 152, 403 }, 30 },
            { "dynamicsFader", { 1365, 540, 483, 159 }, {}, 35 },
            { "attackFader", { 31, 119, 152, 403 }, { 24, 119, 152, 403 }, 40 },
            { "kneeFader", { 1154, 119, 152, 403 }, { 1735, 128, 152, 403 }, 1 },
            { "feelButton", { 1022, 455, 75, 44 }, {}, 1 },
            { "ratioKnob", { 947, 191, 225, 260 }, { 1530, 199, 225, 260 }, 2 },
            { "releaseFader", { 373, 119, 152, 403 }, { 366, 119, 152, 403 }, 60 },
            { "stepButton", { 264.2f, 455.6f, 48, 44 }, {}, 1 },
            { "feelButton", { 675, 596, 75, 44 }, {}, 0 },
            { "scHpfFader", { 520, 521, 304, 155 }, {}, 3 },
            { "scHpfKnobCompact", {}, { 1238, 168, 138, 180 }, 30 },
            { "mixKnob", { 1107, 620, 138, 180 }, {}, 20 },
            { "mixKnobCompact", {}, { 1238, 380, 138, 180 }, 20 },
            { "makeupKnob", { 884, 620, 138, 180 }, {}, 75 },
            { "makeupKnobCompact", {}, { 547, 380, 138, 180 }, 75 },
            { "inputKnob", { 110, 620, 138, 180 }, {}, 80 },
            { "inputKnobCompact", {}, { 547, 169, 138, 180 }, 80 },
            { "trimKnob", { 1170, 562, 138, 90 }, {}, 40, 41.4f, 0.5f, 0.3f },
            { "biasKnob", { 328, 620, 138, 180 }, {}, 50 },
            { "overdriveKnob", { 578, 289, 190, 205 }, {}, 30 },
            { "linkFader", { 520, 118, 304, 145 }, {}, 60 },
            { "stepButton", { 609.2f, 107.6f, 48, 44 }, {}, 1 },
            { "soulSwitch", { 643, 680, 111, 66 }, {}, 1 },
            { "lookAheadSwitch", { 643, 733, 111, 66 }, {}, 0 },
            { "logoButton", { 1814, 790, 65, 32 }, { 1854, 494, 65, 32 }, 0 },
            { "vuFace", { 1362, 110, 482, 405 }, { 722, 120, 482, 405 } },
            { "outputModeLed", { 984, 545, 87, 87 }, { 1600, 462, 87, 87 }, 1 },
            { "limiterLed", { 1618, 526, 87, 87 }, {}, 0 },
        };
        return list;
    }
};
