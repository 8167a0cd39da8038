/*
 * Holds the text keys by which the layout creates the host parameters, the dispatch finds the work
 * for a change, and the constructor looks up the bypass parameter. Sharing one constant keeps a
 * parameter's creation and its dispatch entry from drifting apart in spelling. The dispatch
 * compares identifiers exactly, while the lookup of enable flags ignores case, so two identifiers
 * must differ in more than their case.
 */
#pragma once

// Host parameter identifiers, in creation order, and the keys of the EXTRA
// state entries. Stored in host projects and preset files: never rename.
namespace ids
{
// A real parameter in the layout, yet absent from the dispatch table: a change never reaches the
// signal chain and at most sets pendingModified.
inline constexpr const char* infoDump = "gq_y52_infodump_btn";
inline constexpr const char* bypass = "gq_y52_bypass_btn";
inline constexpr const char* phaseFlip = "gq_y52_phaseflip_btn";
inline constexpr const char* osSwitch = "gq_y52_os_btn";
inline constexpr const char* osType = "gq_y52_ostype_sldr";
inline constexpr const char* scSwitch = "gq_y52_sc_btn";
inline constexpr const char* lookAhead = "gq_y52_lookahead_btn";
inline constexpr const char* ratioFeel = "gq_y52_ratiofeel_btn";
inline constexpr const char* scHpfFeel = "gq_y52_schpffeel_btn";
inline constexpr const char* overDrive = "gq_y52_overdrive_sldr";
inline constexpr const char* threshold = "gq_y52_threshold_sldr";
inline constexpr const char* attack = "gq_y52_attack_sldr";
inline constexpr const char* release = "gq_y52_release_sldr";
inline constexpr const char* knee = "gq_y52_knee_sldr";
inline constexpr const char* ratio = "gq_y52_ratio_sldr";
// Text and constant differ here, as they do for out, bias and makeup. This is the Dynamics amount
// sent to both sub-processors; the output limiter's own keys are the ones containing "bwlimiter".
inline constexpr const char* dynamics = "gq_y52_limiter_sldr";
inline constexpr const char* txIn = "gq_y52_input_sldr";
inline constexpr const char* out = "gq_y52_trimout_sldr";
inline constexpr const char* bias = "gq_y52_txgain_sldr";
inline constexpr const char* mix = "gq_y52_mix_sldr";
inline constexpr const char* makeup = "gq_y52_cleanout_sldr";
inline constexpr const char* scHpf = "gq_y52_schpf_freq_sldr";
inline constexpr const char* psi = "gq_y52_psi_sldr";
inline constexpr const char* link = "gq_y52_link_sldr";
inline constexpr const char* linkStep = "gq_y609_linkstepcont_btn";
inline constexpr const char* soul = "gq_y52_soul_btn";
inline constexpr const char* limiterMode = "gq_y52_bwlimitermode_sldr";
inline constexpr const char* limiterThreshold = "gq_y52_bwlimiterthr_sldr";
inline constexpr const char* limiterRelease = "gq_y52_bwlimiterrls_sldr";
inline constexpr const char* hiss = "gq_y609_hiss_btn";
inline constexpr const char* hammer = "gq_y609_hammer_sldr";
inline constexpr const char* stepMode = "gq_y609_stepcont_btn";
inline constexpr const char* sub = "gq_y609_sub_btn";
inline constexpr const char* clipKnee = "gq_y52_clpknee_sldr";
inline constexpr const char* gainReduction = "gq_y52_gainreduction_val"; // AAX only

// EXTRA entry keys
inline constexpr const char* version = "gq_y52_version";
inline constexpr const char* redDotState = "gq_y52_reddotstate";
inline constexpr const char* width = "gq_y52_width";
inline constexpr const char* height = "gq_y52_height";
inline constexpr const char* theme = "gq_y52_theme_btn";
inline constexpr const char* globalTheme = "gq_y52_globaltheme_opt";
inline constexpr const char* presetName = "gq_y52_presetname";
inline constexpr const char* ioMeterMode = "gq_y52_iometermode_btn";
inline constexpr const char* easy = "gq_y609_easy_btn";
} // namespace ids
