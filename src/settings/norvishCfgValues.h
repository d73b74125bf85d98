// What the integer settings of inputmethod.ini mean. The file stores the
// numbers below; the module reads them and the settings program and the
// setup wizard write them through these enumerators, so the enumerators keep
// them exactly. A stored number that names no enumerator is
// kept as it is: every test compares against one enumerator, so such a value
// takes the same branch it always did.
#pragma once

// common/input_mode
enum class InputMode : int { Pinyin = 1, FiveStroke = 2 };

// common/enzh: the language typed.
enum class Language : int { Chinese = 1, English = 2 };

// common/status_bar_display: the status items shown or hidden.
enum class StatusBarDisplay : int { Hidden = 0, Shown = 1 };

// common/candidate_column_style: how the candidate list is laid out.
enum class CandidateLayout : int { Horizontal = 0, Vertical = 1 };

// phonetic/phonetic_habit: the pinyin scheme.
enum class PhoneticHabit : int { FullPinyin = 1, DoublePinyin = 2 };

// five_stroke/five_stroke_enter_function: what Return does to a five-stroke
// code being typed.
enum class FiveStrokeEnter : int { CommitCode = 1, ClearCode = 2 };

// five_stroke/input_style: five-stroke alone or with pinyin mixed in.
enum class FiveStrokeStyle : int { MixedWithPinyin = 1, PureFiveStroke = 2 };

// shortcut/chinese_english_exchange: the key chosen to switch between
// Chinese and English.
enum class ExchangeKey : int { None = 0, Shift = 1, Ctrl = 2 };

// speech/speech_operate_style: how dictation records.
enum class SpeechOperation : int { Continuous = 1, PushToTalk = 2 };

// The number the file stores for a value.
template <class Value>
constexpr int storedValue(Value v) {
    return static_cast<int>(v);
}
