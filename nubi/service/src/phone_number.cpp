/*
 * Checks, masks and keys mobile numbers with plain string functions; the mask depends on the
 * check, since cutting at position 7 needs the full 11 characters.
 */
#include "phone_number.h"

#include "crypto.h"

namespace nubi {

bool isMobileNumber(const std::string& phone) {
    if (phone.size() != 11 || phone[0] != '1' || phone[1] < '3' || phone[1] > '9') return false;
    for (char c : phone) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

std::string maskPhone(const std::string& phone) {
    if (!isMobileNumber(phone)) return "***";
    return phone.substr(0, 3) + "****" + phone.substr(7);
}

std::string phoneKey(const std::string& secret, const std::string& phone) {
    // The prefix is part of the hashed text, so changing it would change each number's key.
    return base64Url(hmacSha256(secret, "phone:" + phone));
}

}  // namespace nubi
