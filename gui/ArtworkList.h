// The embedded pictures, one line each, read three ways: by the artwork
// generator (tools/art), which draws them; by resources/CMakeLists.txt, which
// reads the file names from the lines below to embed the generated PNGs; and by
// Artwork, which names them for the drawing code. Keep one entry per line, in
// exactly this form:
//
//   Y52_ART (id, "bright file", "dark file", width, height, frames)
//
// File names are without ".png"; an empty dark file means that one picture serves
// both themes. Width and height are the whole strip in pixels; a strip stacks its
// frames top to bottom, each as wide as the strip and height / frames tall. Every
// two-state strip has its off state on top.

// Switches and push buttons
Y52_ART (bypassButton,        "btn_bypass",              "",                        60,   76,    2)
Y52_ART (phaseButton,         "btn_phase",               "",                        58,   76,    2)
Y52_ART (oversamplingButton,  "btn_oversampling",        "",                        60,   76,    2)
Y52_ART (sideChainButton,     "btn_sidechain",           "",                        58,   76,    2)
Y52_ART (abSwitchButton,      "btn_ab_switch",           "",                        96,   76,    2)
Y52_ART (abCopyButton,        "btn_ab_copy",             "",                        64,   152,   4)
Y52_ART (settingsButton,      "btn_settings",            "",                        62,   76,    2)
Y52_ART (presetPrevButton,    "btn_preset_prev",         "",                        22,   76,    2)
Y52_ART (presetNextButton,    "btn_preset_next",         "",                        22,   76,    2)
Y52_ART (logoButton,          "btn_logo_bright",         "btn_logo_dark",           50,   48,    2)
Y52_ART (hissButton,          "btn_hiss",                "",                        65,   76,    2)
Y52_ART (feelButton,          "btn_feel",                "",                        75,   88,    2)
Y52_ART (soulSwitch,          "sw_soul_bright",          "sw_soul_dark",            111,  132,   2)
Y52_ART (lookAheadSwitch,     "sw_lookahead_bright",     "sw_lookahead_dark",       111,  132,   2)
Y52_ART (stepButton,          "btn_step",                "",                        48,   88,    2)
Y52_ART (subButton,           "btn_sub",                 "",                        65,   76,    2)
Y52_ART (compactButton,       "btn_compact_bright",      "btn_compact_dark",        65,   64,    2)
Y52_ART (themeButton,         "btn_theme",               "",                        50,   100,   2)

// Selectors, precision read-outs, knobs and faders
Y52_ART (osTypeSelector,      "sel_os_type",             "",                        77,   114,   3)
Y52_ART (hammerSelector,      "sel_hammer",              "",                        58,   114,   3)
Y52_ART (outputModeSelector,  "sel_output_mode",         "",                        75,   114,   3)
Y52_ART (meterModeSelector,   "sel_meter_mode_bright",   "sel_meter_mode_dark",     75,   78,    2)
Y52_ART (limiterThresholdLcd, "lcd_limiter_threshold",   "",                        120,  4114,  121)
Y52_ART (limiterReleaseLcd,   "lcd_limiter_release",     "",                        120,  4114,  121)
Y52_ART (clipKneeLcd,         "lcd_clip_knee",           "",                        120,  4114,  121)
Y52_ART (attackFader,         "fader_attack_bright",     "fader_attack_dark",       152,  40703, 101)
Y52_ART (attackFaderFlash,    "fader_attack_flash_bright", "fader_attack_flash_dark", 152, 40703, 101)
Y52_ART (releaseFader,        "fader_release_bright",    "fader_release_dark",      152,  40703, 101)
Y52_ART (releaseFaderFlash,   "fader_release_flash_bright", "fader_release_flash_dark", 152, 40703, 101)
Y52_ART (psiFader,            "fader_psi_bright",        "fader_psi_dark",          152,  40703, 101)
Y52_ART (kneeFader,           "fader_knee_bright",       "fader_knee_dark",         152,  2015,  5)
Y52_ART (linkFader,           "fader_link_bright",       "fader_link_dark",         304,  7869,  61)
Y52_ART (linkFaderFlash,      "fader_link_flash_bright", "fader_link_flash_dark",   304,  7869,  61)
Y52_ART (dynamicsFader,       "fader_dynamics_bright",   "fader_dynamics_dark",     483,  16059, 101)
Y52_ART (scHpfFader,          "fader_schpf_bright",      "fader_schpf_dark",        304,  1290,  10)
Y52_ART (thresholdKnob,       "knob_threshold_bright",   "knob_threshold_dark",     225,  31725, 141)
Y52_ART (ratioKnob,           "knob_ratio_bright",       "knob_ratio_dark",         225,  1575,  7)
Y52_ART (overdriveKnob,       "knob_overdrive_bright",   "knob_overdrive_dark",     190,  19844, 121)
Y52_ART (overdriveRest,       "knob_overdrive_rest_bright", "knob_overdrive_rest_dark", 190, 164, 1)
Y52_ART (inputKnob,           "knob_input_bright",       "knob_input_dark",         138,  16698, 121)
Y52_ART (inputRest,           "knob_input_rest_bright",  "knob_input_rest_dark",    138,  138,   1)
Y52_ART (trimKnob,            "knob_trim_bright",        "knob_trim_dark",          40,   3240,  81)
Y52_ART (trimRest,            "knob_trim_rest_bright",   "knob_trim_rest_dark",     40,   40,    1)
Y52_ART (biasKnob,            "knob_bias_bright",        "knob_bias_dark",          138,  16698, 121)
Y52_ART (makeupKnob,          "knob_makeup_bright",      "knob_makeup_dark",        138,  16698, 121)
Y52_ART (makeupRest,          "knob_makeup_rest_bright", "knob_makeup_rest_dark",   138,  138,   1)
Y52_ART (mixKnob,             "knob_mix_bright",         "knob_mix_dark",           138,  16698, 121)
Y52_ART (mixFull,             "knob_mix_full_bright",    "knob_mix_full_dark",      138,  138,   1)
Y52_ART (inputKnobCompact,    "knob_input_compact_bright", "knob_input_compact_dark", 138, 16698, 121)
Y52_ART (inputRestCompact,    "knob_input_compact_rest_bright", "knob_input_compact_rest_dark", 138, 138, 1)
Y52_ART (makeupKnobCompact,   "knob_makeup_compact_bright", "knob_makeup_compact_dark", 138, 16698, 121)
Y52_ART (makeupRestCompact,   "knob_makeup_compact_rest_bright", "knob_makeup_compact_rest_dark", 138, 138, 1)
Y52_ART (scHpfKnobCompact,    "knob_schpf_compact_bright", "knob_schpf_compact_dark", 138, 16698, 121)
Y52_ART (scHpfRestCompact,    "knob_schpf_compact_rest_bright", "knob_schpf_compact_rest_dark", 138, 138, 1)
Y52_ART (mixKnobCompact,      "knob_mix_compact_bright", "knob_mix_compact_dark",   138,  16698, 121)
Y52_ART (mixRestCompact,      "knob_mix_compact_rest_bright", "knob_mix_compact_rest_dark", 138, 138, 1)

// Input/output meter
Y52_ART (vuFace,              "vu_face_bright",          "vu_face_dark",            483,  405,   1)
Y52_ART (vuFaceGainReduction, "vu_face_gr_bright",       "vu_face_gr_dark",         483,  405,   1)
Y52_ART (vuNeedleIn,          "vu_needle_in_bright",     "vu_needle_in_dark",       370,  25284, 129)
Y52_ART (vuNeedleOut,         "vu_needle_out_bright",    "vu_needle_out_dark",      370,  25284, 129)
Y52_ART (vuNeedleGainReduction, "vu_needle_gr_bright",   "vu_needle_gr_dark",       370,  27636, 141)
Y52_ART (vuScaleStereo,       "vu_scale_stereo_bright",  "vu_scale_stereo_dark",    299,  90,    2)
Y52_ART (vuScaleMono,         "vu_scale_mono_bright",    "vu_scale_mono_dark",      299,  90,    2)
Y52_ART (vuLedIn,             "vu_led_in",               "",                        11,   8928,  48)
Y52_ART (vuLedOut,            "vu_led_out",              "",                        11,   8928,  48)
Y52_ART (vuDrive,             "vu_drive",                "",                        316,  12320, 140)

// Gain-reduction meters
Y52_ART (outputGainReduction, "gr_output",               "",                        104,  3366,  99)
Y52_ART (compressorGainReduction, "gr_ring_bright",      "gr_ring_dark",            256,  29610, 141)

// Main view, overlays and about box
Y52_ART (panelFull,           "panel_full_bright",       "panel_full_dark",         1924, 822,   1)
Y52_ART (panelCompact,        "panel_compact_bright",    "panel_compact_dark",      1924, 562,   1)
Y52_ART (panelMonoOverlay,    "panel_mono_bright",       "panel_mono_dark",         1924, 822,   1)
Y52_ART (outputModeLed,       "led_output_mode_bright",  "led_output_mode_dark",    87,   261,   3)
Y52_ART (limiterLed,          "led_limiter_bright",      "led_limiter_dark",        87,   174,   2)
Y52_ART (panelAmbience,       "panel_ambience",          "",                        1914, 31800, 60)
Y52_ART (logo,                "logo",                    "",                        512,  512,   1)
