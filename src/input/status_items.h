// The module's status items (Chinese/English, pinyin/five-stroke,
// full/double pinyin, status-bar switch) and their toggles, the hotkey
// actions, the host statuses "punc", "chttrans" and "fullwidth" the module
// flips, and the hook that shows or hides the items when the input method
// changes. What the items show is in status_display.h.
//
// Every toggle writes the changed setting through NorvishCfg (which saves
// the settings file). Host thread only: requests from other threads arrive
// through the host-call queue.
#pragma once

#include <fcitx/ime.h>

#include "module_state.h"

// Registers the four items (once per fcitx instance) and hides all five
// item names.
void FcitxRimeRegisterStatusItems(FcitxRime* record);

void FcitxRimeToggleEnzh(void* arg);
// Start-up: Chinese mode ([common] enzh 1, saved). When the previous run
// ended in English, fcitx kept the English punctuation that came with it;
// FcitxRimeSettleStartPunctuation (at the first activation) turns it back
// to Chinese, as a switch to Chinese would, unless a language toggle or the
// punctuation hotkey came first.
void FcitxRimeStartInChinese(FcitxRime* record);
void FcitxRimeSettleStartPunctuation(FcitxRime* record);
void FcitxRimeToggleWuPin(void* arg);
void FcitxRimeToggleshuangpin(void* arg);
void FcitxRimeToggleStatusBarDisplay(void* arg);

// Host IM-changed hook.
void ChttransIMChanged(void* arg);

// Hotkey actions: IRV_DO_NOTHING when the key was used, IRV_TO_PROCESS
// when it goes on (its host status is missing or hidden).
INPUT_RETURN_VALUE ToggleFcitxRimeInputEngineHotkey(void* arg);
INPUT_RETURN_VALUE ToggleFcitxRimeChineseEnglishPunctuationHotkey(void* arg);
INPUT_RETURN_VALUE ToggleFcitxRimeSimplifiedTraditionalHotkey(void* arg);
INPUT_RETURN_VALUE ToggleFcitxRimeFullHalfAngleHotkey(void* arg);

// Dictation start/stop (no key or item triggers it in this build).
void FcitxRimeToggleVoice(void* arg);
INPUT_RETURN_VALUE ToggleFcitxRimeVoiceHotkey(void* arg);
const char* FcitxRimeGetVoiceIcon(void* arg);
