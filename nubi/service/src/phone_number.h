// Mobile numbers are account names but are never stored or shown whole:
// files name an account by a keyed hash of its number, texts use a mask.
#pragma once

#include <string>

namespace nubi {

// An 11-digit mainland mobile number: "1", a digit from 3 to 9, nine digits.
bool isMobileNumber(const std::string& phone);

// "13800138000" -> "138****8000". Anything that is not a mobile number
// becomes "***".
std::string maskPhone(const std::string& phone);

// The account key of a number: base64url of HMAC-SHA256 under the folder's
// secret, usable as a file name.
std::string phoneKey(const std::string& secret, const std::string& phone);

}  // namespace nubi
