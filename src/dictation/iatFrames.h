// The JSON frames a dictation session sends to the service.
#pragma once

#include <json/json.h>

#include <string>

// Audio bytes one frame carries at most.
constexpr size_t kIatMaxFrameAudio = 9749;

// The "business" object of the first frame. `params` is either a JSON object
// or a list of "key = value" pairs separated by commas (the form the
// dictation start builds); the pairs found replace the defaults
// {"language": "zh_cn", "domain": "iat", "accent": "mandarin",
//  "dwa": "wpgs", "vad_eos": 1800}. Sets `*parsed` to false when `params`
// held neither form, so only the defaults are sent.
Json::Value iatBusinessParams(const std::string& params, bool* parsed);

// First frame: app id, business parameters and two zero bytes of audio.
std::string iatFirstFrame(const std::string& appid, const Json::Value& business);
// A frame of audio: status 1 (more follows) or 2 (the last one).
std::string iatAudioFrame(int status, const std::string& audio);
// The JSON writer every frame and error answer uses (indented text).
std::string iatStyledJson(const Json::Value& value);
