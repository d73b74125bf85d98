// One companion message as both ends of the link build, queue and hand to
// their handlers. Queues hold it by shared pointer; a receiver gets it by
// reference for the duration of the call.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

typedef std::unordered_map<std::string, std::string> ImeGrpcParam;

class ImeParamsBody {
public:
    // Every field is stated: there is no default constructor on purpose.
    ImeParamsBody(const std::string& clientname_, const std::string& command_, const ImeGrpcParam& params_,
                  const std::string& data_, bool response_, int32_t errcode_, const std::string& errstr_, bool flag_)
        : clientname(clientname_),
          command(command_),
          params(params_),
          data(data_),
          response(response_),
          errcode(errcode_),
          errstr(errstr_),
          flag(flag_) {}
    ImeParamsBody(const ImeParamsBody&) = default;
    ImeParamsBody& operator=(const ImeParamsBody&) = default;

    // The param's value, or null when the message does not carry it.
    const std::string* param(const std::string& key) const {
        auto it = params.find(key);
        return it == params.end() ? nullptr : &it->second;
    }

    std::string clientname;  // client name; on messages from the module its server flag
    std::string command;     // command word
    ImeGrpcParam params;     // named arguments
    std::string data;        // payload bytes (JSON, a path, text)
    bool response;           // true on answers
    int32_t errcode;         // status of an answer, 0 = success
    std::string errstr;      // status text of an answer
    bool flag;               // server-internal; never sent, false on every received body
};

typedef std::shared_ptr<ImeParamsBody> ImeParamsBodyPtr;
