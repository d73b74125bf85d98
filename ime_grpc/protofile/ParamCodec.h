// Conversion between the in-process message ImeParamsBody and the wire
// message Wenlora::WenloraParam. Both ends of the link use these.
#pragma once

#include <string>

#include "ImeParamsBody.h"
#include "wenlora.pb.h"

namespace companion {

// Fills `msg` from `body`. `clientname` is written instead of the body's own
// name (the module writes its server flag there); the internal `flag` never
// travels.
void bodyToMessage(const ImeParamsBody& body, const std::string& clientname, Wenlora::WenloraParam* msg);

// Same, keeping the body's own client name.
void bodyToMessage(const ImeParamsBody& body, Wenlora::WenloraParam* msg);

// A new body holding every field of `msg`; `flag` is false.
ImeParamsBodyPtr messageToBody(const Wenlora::WenloraParam& msg);

}  // namespace companion
