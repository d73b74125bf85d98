/*
 * Turns a host, a path and two credentials into a signed request target. assembleAuthUrl formats
 * the date, signs three lines of text with HMAC-SHA256 under the API secret, and packs the Base64
 * signature into an authorization text that is Base64-encoded once more for the query. Nothing is
 * kept between calls, so a fixed `when` with the same arguments gives the same target.
 */
#include "hmacSha256.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cstdio>

#include "Base64.h"
#include "vexlelog.h"
#include "urlencoder.h"

int hmac_sha256(const unsigned char* key, int key_len, const unsigned char* data, int data_len,
                unsigned char* out, unsigned int out_len) {
    if (!out || out_len < 32) return -1;
    // HMAC stores the digest length here, and any length but 32 counts as a failure.
    unsigned int written = out_len;
    if (!HMAC(EVP_sha256(), key, key_len, data, static_cast<size_t>(data_len), out, &written) || written != 32)
        return -1;
    return 0;
}

std::string HmacWithShaTobase64(const std::string& text, const std::string& key) {
    unsigned char digest[32] = {0};
    hmac_sha256(reinterpret_cast<const unsigned char*>(key.data()), static_cast<int>(key.size()),
                reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()), digest,
                sizeof(digest));
    return base64_encode(digest, sizeof(digest));
}

std::string getUTCTime(std::time_t when) {
    // Fixed tables rather than strftime, so the locale cannot change the names. tm_wday counts
    // from Sunday as 0 and tm_mon from January as 0, which sets the order of the entries.
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    struct tm utc;
    gmtime_r(&when, &utc);
    char text[64];
    std::snprintf(text, sizeof(text), "%s, %02d %s %04d %02d:%02d:%02d UTC", kDays[utc.tm_wday], utc.tm_mday,
                  kMonths[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

std::string getUTCTime() { return getUTCTime(std::time(nullptr)); }

std::string assembleAuthUrl(const std::string& host, const std::string& path, const std::string& apiKey,
                            const std::string& apiSecret, std::time_t when) {
    const std::string date = getUTCTime(when);
    VEXLELOG_DEBUG("date:%s", date.c_str());
    // The order of these lines must match the headers list in the authorization text below: host,
    // date, request-line. They are joined by a bare newline, with none after the last.
    const std::string signing = "host: " + host + "\ndate: " + date + "\nGET " + path + " HTTP/1.1";
    VEXLELOG_DEBUG("sign:%s", signing.c_str());
    const std::string signature = HmacWithShaTobase64(signing, apiSecret);
    const std::string authorization = "hmac username=\"" + apiKey +
                                      "\", algorithm=\"hmac-sha256\", headers=\"host date request-line\", "
                                      "signature=\"" + signature + "\"";
    const std::string authValue = base64_encode(reinterpret_cast<const unsigned char*>(authorization.data()),
                                                static_cast<unsigned int>(authorization.size()));
    // The date must be the very string that was signed. It holds spaces, a comma and colons, hence
    // the URL encoding.
    return path + "?authorization=" + authValue + "&date=" + UrlEncode(date) + "&host=" + host;
}
