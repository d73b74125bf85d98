/*
 * Copies the fields between ImeParamsBody and the protobuf message one by one in both directions;
 * the shorter bodyToMessage calls the longer one, so the sending side lists the fields only once.
 */
#include "ParamCodec.h"

namespace companion {

void bodyToMessage(const ImeParamsBody& body, const std::string& clientname, Wenlora::WenloraParam* msg) {
    // Empty params and data are skipped below, so without this a reused msg would keep its old
    // ones.
    msg->Clear();
    msg->set_clientname(clientname);
    msg->set_command(body.command);
    if (!body.params.empty()) {
        auto* params = msg->mutable_params();
        for (const auto& kv : body.params) (*params)[kv.first] = kv.second;
    }
    if (!body.data.empty()) msg->set_data(body.data);
    msg->set_response(body.response);
    msg->set_errcode(body.errcode);
    msg->set_errstr(body.errstr);
}

void bodyToMessage(const ImeParamsBody& body, Wenlora::WenloraParam* msg) {
    bodyToMessage(body, body.clientname, msg);
}

ImeParamsBodyPtr messageToBody(const Wenlora::WenloraParam& msg) {
    ImeGrpcParam params(msg.params().begin(), msg.params().end());
    return std::make_shared<ImeParamsBody>(msg.clientname(), msg.command(), params, msg.data(), msg.response(),
                                           msg.errcode(), msg.errstr(), false);
}

}  // namespace companion
